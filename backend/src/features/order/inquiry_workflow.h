// How an inquiry order moves through its steps: 1 basic order (the inquiry
// service), 2 registration, 3 remote service (only while inquiry orders have
// remote service), 4 the consultation question, 5 the inquiry period, 6 the
// consultation result, which completes the order. An order is kept as the
// record the console lists (the inquiry order layout).
//
// The question: staff write it once the order is registered (and past its
// remote service, where there is one); the order then waits at step 4 for the
// patient (consultationState 0). The patient confirms it (1) or does not
// accept it (-1), and staff may then write a new one. Each question stays in
// the order's records with the patient's answer.
#pragma once

#include <string>

#include "features/order/order_workflow.h"

namespace agent_backend {

// A new inquiry order at step 1, its basic order awaiting payment.
Json newInquiryOrder(const std::string& id, const PatientChoices& choices);

// The staff's question. Throws ApiError when the order is not at the
// question's step, a question awaits the patient or was confirmed, or the
// text is blank or longer than 1000 characters.
void commitQuestion(Json& order, const std::string& content, bool remoteSupported,
                    std::int64_t nowMs);

// The patient's answer to the question awaiting them.
void answerQuestion(Json& order, bool confirmed);

// The staff's inquiry period for an order whose question the patient
// confirmed; moves it to step 5 with the fee awaiting payment.
void enterInquiryOrderPeriod(Json& order, const InquiryServiceTerms& terms,
                             const std::string& start, const std::string& end, std::int64_t nowMs);

// The staff's consultation result for an order at step 5 whose inquiry fee
// is paid (or refunded); completes the order at step 6.
void enterConsultationResult(Json& order, const std::string& content, std::int64_t nowMs);

// One step forward as the patient or (where staff act) the staff would take
// it: paying, registering, remote service, a demo question, the patient's
// confirmation, an inquiry period of the last 90 minutes, paying its fee, a
// demo result. Throws ApiError for an order that is not running or complete.
void advanceInquiryOrder(Json& order, const PatientChoices& choices,
                         const InquiryServiceTerms& terms, bool remoteSupported,
                         std::int64_t nowMs);

}  // namespace agent_backend
