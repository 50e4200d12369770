// Consultation-service orders: a consultation package bought for a patient,
// with its purchases. Each purchase is valid for its days from the day it
// took effect; the order's validity, step and remaining days are worked out
// from the purchases on the day the order is listed, so they never go stale.
// Steps: 1 not in effect (nothing paid yet, or refunded), 2 in effect,
// 4 expired. "1970-01-01" stands for a start or end that does not exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/order/order_workflow.h"

namespace agent_backend {

class Database;

inline constexpr const char* kNoValidityDate = "1970-01-01";

struct ConsultPurchase {
    std::int64_t price = 0;  // hundredths of a yuan, before the discount
    int discount = 100;
    int validDays = 30;
    int payment = 1;    // 1 awaiting payment, 2 paid, 3 refunded
    std::string start;  // "yyyy-MM-dd" when paid, else kNoValidityDate
};

struct ConsultOrderChoices {
    std::string userName;
    std::string userId;
    std::string patientName;
    std::int64_t age = 0;
    std::int64_t sex = 0;
    std::string disease;
    std::string description;
    std::vector<std::string> documents;  // what the patient submitted, as text
    std::vector<ConsultPurchase> purchases;
};

// Days since 1970-01-01 of a "yyyy-MM-dd" text, and back.
std::int64_t dayNumber(const std::string& date);
std::string dateOfDay(std::int64_t day);

// The stored record as of `today` ("yyyy-MM-dd"): steps, validity and the
// remaining days of the order and of each purchase.
Json consultOrderAsOf(Json record, const std::string& today);

class ConsultOrderStore {
  public:
    explicit ConsultOrderStore(Database& db);

    // Every order as of today, in creation order.
    std::vector<Json> orders(const std::string& today);
    bool isEmpty();
    // Returns the new order's id.
    std::string add(const ConsultOrderChoices& choices);

  private:
    Database& db_;
};

}  // namespace agent_backend
