/*
 * Moves an inquiry order's JSON record from creation to its result, one checked event at a time.
 * Creation and the first steps borrow the agency workflow and copy its fields over; the question,
 * period and result are handled here. The step and consultationState together decide what is
 * allowed next, and each function checks them before it changes the record. advanceInquiryOrder
 * picks the next event from these same two values and calls the function for it.
 */
#include "features/order/inquiry_workflow.h"

#include "features/order/order_messages.h"
#include "http/api_error.h"
#include "http/request_fields.h"
#include "rules/field_limits.h"
#include "security/random_text.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

constexpr std::size_t kMaxTextCharacters = agent_rules::kInquiryText;

void requireStaffText(const std::string& text, std::string_view ifBlank, std::string_view ifLong) {
    if (isBlank(text)) throw ApiError(400, ifBlank);
    if (characterCount(text) > kMaxTextCharacters) throw ApiError(400, ifLong);
}

std::string secondText(std::int64_t ms) {
    return formatLocalTime(ms).substr(0, 19);
}

// The question step: right after registration, or after the remote service
// where inquiry orders have it.
int questionStep(bool remoteSupported) {
    return remoteSupported ? 3 : 2;
}

}  // namespace

Json newInquiryOrder(const std::string& id, const PatientChoices& c) {
    // The agency order's opening parts, in the inquiry layout's order.
    Json agent = newAgentOrder(id, c);
    // Moved out because only this part is reworked; the other parts are copied from agent key by
    // key below.
    Json basic = std::move(agent["basicOrderInfo"]);
    // Department and doctor stay empty unless the patient chose a doctor; the ids are random and
    // made for this order alone.
    basic["departmentName"] = c.doctorChosen ? c.departmentName : "";
    basic["departmentId"] = c.doctorChosen ? "dep-" + randomHex(4) : "";
    basic["doctorId"] = c.doctorChosen ? "doc-" + randomHex(4) : "";
    basic["doctorName"] = c.doctorChosen ? c.doctor : "";
    // The recommended doctor's name decides for both ids, the department's included.
    const bool recommended = !c.recommendDoctor.empty();
    basic["recommendDepartmentName"] = c.recommendDepartment;
    basic["recommendDepartmentId"] = recommended ? "dep-" + randomHex(4) : "";
    basic["recommendDoctorId"] = recommended ? "doc-" + randomHex(4) : "";
    basic["recommendDoctorName"] = c.recommendDoctor;

    Json order = Json::object();
    for (const char* key : {"id", "userName", "userId", "patientName", "patientId"})
        order[key] = agent[key];
    order["consultationContent"] = "";
    // -1 means that no question is open, both before the first one and after the patient refused
    // one.
    order["consultationState"] = -1;
    for (const char* key :
         {"step", "state", "basicPaymentState", "appendNeeded", "registrationPaymentState",
          "outpatientExpensesPaymentState", "remoteServicePaymentState", "remoteServiceNeeded",
          "inquiryPaymentState"})
        order[key] = agent[key];
    order["basicOrderInfo"] = std::move(basic);
    for (const char* key : {"registrationOrderInfo", "appendRegisteredOrderInfo",
                            "remoteServiceOrderInfo", "duration"})
        order[key] = agent[key];
    order["content"] = Json::array();
    order["result"] = nullptr;
    return order;
}

void commitQuestion(Json& order, const std::string& content, bool remoteSupported,
                    std::int64_t nowMs) {
    requireRunningOrder(order);
    const int step = order.value("step", 0);
    // Step 4 is accepted as well as the question's own step, because a refused question leaves the
    // order at step 4 for a new one.
    if (step != questionStep(remoteSupported) && step != 4)
        throw ApiError(400, order_messages::kNotAwaitingQuestion);
    const int answer = order.value("consultationState", -1);
    if (answer == 1) throw ApiError(400, order_messages::kQuestionConfirmed);
    if (answer != -1) throw ApiError(400, order_messages::kQuestionAwaitingPatient);
    requireStaffText(content, order_messages::kEmptyQuestion, order_messages::kQuestionTooLong);
    Json question = Json::object();
    question["id"] = randomHex(8);
    question["state"] = 0;
    question["content"] = content;
    question["commitTime"] = secondText(nowMs);
    // A record whose content is not a list gets an empty one, so that the question can be
    // appended.
    if (!order["content"].is_array()) order["content"] = Json::array();
    order["content"].push_back(std::move(question));
    // The newest question is kept twice: as the last entry of content and in these top-level
    // fields. answerQuestion updates the state in both places, and they must stay equal.
    order["consultationContent"] = content;
    order["consultationState"] = 0;
    order["step"] = 4;
}

void answerQuestion(Json& order, bool confirmed) {
    requireRunningOrder(order);
    Json& questions = order["content"];
    // The empty check must come before back(), which has no valid result on an empty list.
    if (order.value("step", 0) != 4 || order.value("consultationState", -1) != 0 ||
        !questions.is_array() || questions.empty())
        throw ApiError(400, order_messages::kNoQuestionAwaiting);
    // A refusal writes -1 and leaves the step at 4, which is just what commitQuestion needs to
    // take another question.
    const int answer = confirmed ? 1 : -1;
    questions.back()["state"] = answer;
    order["consultationState"] = answer;
}

void enterInquiryOrderPeriod(Json& order, const InquiryServiceTerms& terms,
                             const std::string& start, const std::string& end, std::int64_t nowMs) {
    requireRunningOrder(order);
    if (order.value("step", 0) != 4) throw ApiError(400, order_messages::kNotAwaitingPeriod);
    if (order.value("consultationState", -1) != 1)
        throw ApiError(400, order_messages::kQuestionNotConfirmed);
    // The period is built before the order is touched, so the record stays as it was if the terms
    // or times are rejected.
    Json duration = inquiryPeriodRecord(terms, start, end, nowMs);
    const std::int64_t fee = duration["fee"].get<std::int64_t>();
    order["duration"] = std::move(duration);
    // A fee of 0 counts as paid at once, so the result can follow without a payment.
    order["inquiryPaymentState"] = paymentStateRecord(fee > 0 ? 1 : 2);
    order["step"] = 5;
}

void enterConsultationResult(Json& order, const std::string& content, std::int64_t nowMs) {
    requireRunningOrder(order);
    if (order.value("step", 0) != 5) throw ApiError(400, order_messages::kNotAwaitingResult);
    const Json& payment = order["inquiryPaymentState"];
    // A payment state that is not an object reads as 0 and is refused like an unpaid fee.
    const int paid = payment.is_object() ? payment.value("value", 0) : 0;
    if (paid != 2 && paid != 3) throw ApiError(400, order_messages::kInquiryFeeUnpaid);
    requireStaffText(content, order_messages::kEmptyResult, order_messages::kResultTooLong);
    order["result"] = Json{{"state", 1}, {"content", content}, {"commitTime", secondText(nowMs)}};
    order["step"] = 6;
    order["state"] = 1;
}

void advanceInquiryOrder(Json& order, const PatientChoices& c, const InquiryServiceTerms& terms,
                         bool remoteSupported, std::int64_t nowMs) {
    requireRunningOrder(order);
    const int step = order.value("step", 0);
    // This test comes before the switch because step 2 has two meanings: without remote service it
    // is the question's step, with it the agency workflow still has to run.
    if (step == questionStep(remoteSupported) || step == 4) {
        const int answer = order.value("consultationState", -1);
        // Three calls pass through here: the first writes a question, the second confirms it, and
        // the third enters the period and moves to step 5.
        if (answer == -1) {
            commitQuestion(
                order,
                "请描述" + c.disease + "近期的症状变化、用药情况，以及最希望医生解答的问题。",
                remoteSupported, nowMs);
            return;
        }
        if (answer == 0) {
            answerQuestion(order, true);
            return;
        }
        enterInquiryOrderPeriod(order, terms, periodTimeText(nowMs - 90 * 60'000),
                                periodTimeText(nowMs), nowMs);
        return;
    }
    switch (step) {
        case 1:
        case 2: {
            // The agency workflow's registration and remote service.
            Json agent = order;
            // The agency workflow runs on a copy and only the listed keys come back, so whatever
            // else it changes cannot reach the inquiry's own fields.
            advanceOrder(agent, c, terms, nowMs);
            for (const char* key :
                 {"basicPaymentState", "registrationOrderInfo", "appendNeeded",
                  "appendRegisteredOrderInfo", "registrationPaymentState", "remoteServiceNeeded",
                  "remoteServiceOrderInfo", "remoteServicePaymentState", "step"})
                if (agent.contains(key)) order[key] = agent[key];
            return;
        }
        case 5: {
            Json& payment = order["inquiryPaymentState"];
            // Paying takes a call of its own and the result comes with the next one. An inquiry
            // without a fee is already paid here, so it gets its result one call sooner.
            if (!payment.is_object() || payment.value("value", 0) == 1) {
                payment = paymentStateRecord(2);
                return;
            }
            enterConsultationResult(order,
                                    "建议继续按时服药，两周后复查" + c.disease +
                                        "相关指标；如症状加重请及时到医院就诊。",
                                    nowMs);
            return;
        }
        default:
            throw ApiError(400, order_messages::kOrderComplete);
    }
}

}  // namespace agent_backend
