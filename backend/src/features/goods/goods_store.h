// The service catalogue: goods of four kinds, consultation packages, and
// inquiry-duration services with the charging plans they refer to. Fees are
// hundredths of a yuan; lists keep creation order. New items start off sale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace agent_backend {

class Database;

// Goods type codes: 1 agency, 2 added registration, 3 remote, 4 inquiry.
inline constexpr int kFirstGoodsType = 1;
inline constexpr int kLastGoodsType = 4;

struct GoodsFields {
    std::string name;
    std::int64_t fee = 0;
    int discount = 0;
    int secondaryDiscount = 0;
};

struct Goods {
    std::string id;
    int type = 0;
    GoodsFields fields;
    bool enabled = false;
};

struct ConsultGoodsFields {
    GoodsFields goods;
    int durationOfDay = 0;
};

struct ConsultGoods {
    std::string id;
    ConsultGoodsFields fields;
    bool enabled = false;
};

// A charging rule the back end applies; services name it by index.
struct ChargingPlan {
    int index = 0;
    std::string_view description;
};

// Inquiry-duration types: 1 agency, 2 inquiry.
struct InquiryDurationType {
    int value = 0;
    std::string_view name;
};

struct InquiryDurationFields {
    std::string name;
    std::int64_t hourFee = 0;
    int hourStart = 0;
    std::int64_t step1AppendFee = 0;
    std::int64_t step2AppendFee = 0;
    std::int64_t step3AppendFee = 0;
    int plan = 0;
    int type = 0;
};

struct InquiryDurationService {
    std::string id;
    InquiryDurationFields fields;
    bool enabled = false;
};

// The plans in index order, and one by index.
const std::vector<ChargingPlan>& chargingPlans();
std::optional<ChargingPlan> chargingPlan(int index);
std::optional<InquiryDurationType> inquiryDurationType(int value);

class GoodsStore {
  public:
    explicit GoodsStore(Database& db);

    // type 0 lists every kind.
    std::vector<Goods> goods(int type);
    std::optional<Goods> findGoods(std::string_view id);
    Goods addGoods(int type, const GoodsFields& fields, bool enabled = false);
    // False for an unknown id.
    bool updateGoods(std::string_view id, const GoodsFields& fields);
    bool setGoodsEnabled(std::string_view id, bool enabled);
    bool removeGoods(std::string_view id);

    std::vector<ConsultGoods> consultGoods();
    std::optional<ConsultGoods> findConsultGoods(std::string_view id);
    ConsultGoods addConsultGoods(const ConsultGoodsFields& fields, bool enabled = false);
    bool updateConsultGoods(std::string_view id, const ConsultGoodsFields& fields);
    bool setConsultGoodsEnabled(std::string_view id, bool enabled);
    bool removeConsultGoods(std::string_view id);

    std::vector<InquiryDurationService> inquiryDurationServices();
    std::optional<InquiryDurationService> findInquiryDurationService(std::string_view id);
    InquiryDurationService addInquiryDurationService(const InquiryDurationFields& fields,
                                                     bool enabled = false);
    bool updateInquiryDurationService(std::string_view id, const InquiryDurationFields& fields);
    bool setInquiryDurationServiceEnabled(std::string_view id, bool enabled);
    bool removeInquiryDurationService(std::string_view id);

    // True when no goods, packages or services exist yet.
    bool isEmpty();

  private:
    bool changed();

    Database& db_;
};

}  // namespace agent_backend
