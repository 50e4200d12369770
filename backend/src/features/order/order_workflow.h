// How an agency order moves through its steps: 1 basic order, 2 registration,
// 3 remote service, 4 patient documents, 5 inquiry period, 6 return of
// documents, 7 completed. An order is kept as the very record the console
// lists (the V2 agency order layout), so these functions change that record.
// States: 0 running, 1 completed, 2 cancelled, 3 closed, 4 refunded.
// Payment values: 0 none, 1 awaiting payment, 2 paid, 3 refunded.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace agent_backend {

using Json = nlohmann::ordered_json;

// The inquiry-duration service an order was bought with, as it was then:
// fees in hundredths of a yuan, the charging plan and the service type.
struct InquiryServiceTerms {
    std::string name;
    std::int64_t hourFee = 0;
    std::int64_t hourStart = 0;
    std::int64_t step1Fee = 0;
    std::int64_t step2Fee = 0;
    std::int64_t step3Fee = 0;
    int plan = 1;
    std::string planDescription;
    int type = 1;
    std::string typeName;

    Json toJson() const;
    static InquiryServiceTerms fromJson(const Json& json);
};

// The fee in hundredths of a yuan for an inquiry of `minutes` under the terms'
// plan. Plan 1: the first hourStart hours are free; then each full hour costs
// hourFee and a started rest hour costs the fee of its stage (up to 20
// minutes the first, up to 40 the second, else the third). Plan 2: the same
// from the first minute. Plan 3: hourFee once for the first hourStart hours
// (at least one), then each started 20 minutes adds the first, second and
// third stage fee in turn.
std::int64_t inquiryFee(const InquiryServiceTerms& terms, std::int64_t minutes);

// "1小时30分钟", "45分钟", "2小时".
std::string durationText(std::int64_t minutes);

// A new order number and the time it is given ("yyyy-MM-dd HH:mm:ss").
struct OrderStamp {
    std::string number;
    std::string date;
};
OrderStamp newOrderStamp(std::string_view prefix);

// Pieces the inquiry orders share: a payment state {value, name}; an order
// part with its seven common fields (fee after the discount percent); a
// time as "yyyy-MM-dd HH:mm"; refusing an order that is not running.
Json paymentStateRecord(int value);
Json orderPartRecord(std::string_view prefix, std::int64_t fee, int discount);
std::string periodTimeText(std::int64_t ms);
void requireRunningOrder(const Json& order);

// The inquiry period record for `start` to `end` ("yyyy-MM-dd HH:mm") and its
// fee under the terms. Throws ApiError for a period that is malformed, ends
// before it starts, ends in the future or lasts more than a day.
Json inquiryPeriodRecord(const InquiryServiceTerms& terms, const std::string& start,
                         const std::string& end, std::int64_t nowMs);

// The staff's inquiry period for an order at step 4, whose documents are
// in (not by post, or by post with their express number). Moves it to step 5
// with the inquiry fee awaiting payment. `start` and `end` are the texts the
// console sent ("yyyy-MM-dd HH:mm"). Throws ApiError with the reason it
// does not fit.
void enterInquiryPeriod(Json& order, const InquiryServiceTerms& terms, const std::string& start,
                        const std::string& end, std::int64_t nowMs);

// The express number of the documents sent back for an order at step 6 that
// returns them; completes the order. Throws ApiError otherwise.
void enterReturnExpressNumber(Json& order, const std::string& expressNumber);

// What a patient chose when ordering, and the pictures of the order (stored
// picture names): they fill in the parts as the order reaches them.
struct PatientChoices {
    std::string userName;
    std::string userId;
    std::string patientName;
    std::int64_t age = 0;
    std::int64_t sex = 0;  // 1 female, else male
    std::string disease;
    std::string description;
    std::string hospitalName;
    std::string hospitalArea;
    std::string departmentName;
    std::string doctor;
    std::string processDate;    // "yyyy-MM-dd HH:mm"
    int appendNeeded = -1;      // 1 an added registration, -1 none
    int remoteNeeded = -1;      // 1 remote service, -1 none
    bool sendByPost = false;    // documents come by post
    bool returnByPost = false;  // documents go back by express
    std::string registrationSlip;
    std::string medicalCardQrCode;
    std::vector<std::string> documents;
    // Inquiry orders: the patient named the department and doctor, and the
    // platform recommended a department and doctor (empty: none).
    bool doctorChosen = false;
    std::string recommendDepartment;
    std::string recommendDoctor;

    Json toJson() const;
    static PatientChoices fromJson(const Json& json);
};

// A new order at step 1, its basic order awaiting payment.
Json newAgentOrder(const std::string& id, const PatientChoices& choices);

// One step forward as the patient, the agency or (at steps 4 and 6, for a
// tester without the console) the staff would take it: paying, registering,
// remote service, sending documents, an inquiry period of the last 90
// minutes, paying the inquiry fee, returning the documents. Throws ApiError
// for an order that is not running or already complete.
void advanceOrder(Json& order, const PatientChoices& choices, const InquiryServiceTerms& terms,
                  std::int64_t nowMs);

// Ends a running order: 2 cancelled, 3 closed, 4 refunded (its paid parts
// marked refunded).
void endOrder(Json& order, int state);

}  // namespace agent_backend
