// An inquiry order with all its parts: the agency order's layouts under the
// inquiry family's own names, plus the consultation question records and
// result. Every field has a default or may be none.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "entity/order_record_shapes.h"

namespace agent {

// One consultation question.
struct InquiryConsultationInfo {
    // The state starts at 0 and the texts start empty, so a question with a key left out looks the
    // same as one that carries those values.
    AGENT_ENTITY(InquiryConsultationInfo);
    QString id;
    qint64 state = 0;
    QString content;
    QString commitTime;
    // Pairs each JSON key with the member that holds it. The members must stand above this tuple,
    // because a static member's initializer sees only what the class has declared so far. A member
    // added without an entry here still compiles but stays out of the list.
    static constexpr auto fields = std::tuple{
        field("id", &InquiryConsultationInfo::id),
        field("state", &InquiryConsultationInfo::state),
        field("content", &InquiryConsultationInfo::content),
        field("commitTime", &InquiryConsultationInfo::commitTime),
    };
};

// The answer side of the consultation: state, text and commit time as in a question, but without
// an id. An order holds at most one of these, while its questions form a list.
struct InquiryConsultationResultInfo {
    AGENT_ENTITY(InquiryConsultationResultInfo);
    qint64 state = 0;
    QString content;
    QString commitTime;
    static constexpr auto fields = std::tuple{
        field("state", &InquiryConsultationResultInfo::state),
        field("content", &InquiryConsultationResultInfo::content),
        field("commitTime", &InquiryConsultationResultInfo::commitTime),
    };
};

// The records stamped out from here on must come before InquiryOrderRespondEntity, which holds
// them in std::optional and so needs complete types. Each macro ends at the closing brace of its
// struct, and the semicolon here finishes the declaration.
AGENT_REMOTE_SERVICE_ORDER_RECORD(InquiryOrderRespondRemoteServiceOrderInfo);
AGENT_DURATION_PLAN_RECORD(InquiryOrderRespondDurationPlan);
AGENT_DURATION_TYPE_RECORD(InquiryOrderRespondDurationType);
// The plan and type records have to exist before this line, since the duration holds both by value
// in std::optional. The argument order matters: the second becomes `plan` and the third `type`.
// Swapped, they would still compile, but each key would then be tied to the other layout.
AGENT_DURATION_RECORD(InquiryOrderRespondDuration, InquiryOrderRespondDurationPlan,
                      InquiryOrderRespondDurationType);
// Five separate types with one layout, a code and its name, one for each payment state member of
// InquiryOrderRespondEntity. A change to the shared macro reaches all five, and the agency
// family's records as well.
AGENT_PAYMENT_STATE_RECORD(InquiryOrderRespondBasicPaymentState);
AGENT_PAYMENT_STATE_RECORD(InquiryOrderRespondRegistrationPaymentState);
AGENT_PAYMENT_STATE_RECORD(InquiryOrderRespondOutpatientExpensesPaymentState);
AGENT_PAYMENT_STATE_RECORD(InquiryOrderRespondRemoteServicePaymentState);
AGENT_PAYMENT_STATE_RECORD(InquiryOrderRespondInquiryPaymentState);

// The agency basic order's fields, then the department, the doctor and the
// recommended department and doctor.
struct InquiryOrderRespondBasicOrderInfo {
    AGENT_ENTITY(InquiryOrderRespondBasicOrderInfo);
    using Self = InquiryOrderRespondBasicOrderInfo;
    // Brings in 17 members: the seven common ones, then ten from disease to sex. The last
    // declaration in the macro has no semicolon of its own, so the one here is needed.
    AGENT_BASIC_ORDER_MEMBERS;
    QString departmentName;
    QString departmentId;
    QString doctorId;
    QString doctorName;
    QString recommendDepartmentName;
    QString recommendDepartmentId;
    QString recommendDoctorId;
    QString recommendDoctorName;
    // Holds 25 entries: 17 from the macro and the eight department and doctor fields declared
    // above. The alias Self is enough for the macro, which only pastes the name into expressions
    // such as &Self::fee.
    static constexpr auto fields = std::tuple{
        AGENT_BASIC_ORDER_FIELDS(Self),
        field("departmentName", &Self::departmentName),
        field("departmentId", &Self::departmentId),
        field("doctorId", &Self::doctorId),
        field("doctorName", &Self::doctorName),
        field("recommendDepartmentName", &Self::recommendDepartmentName),
        field("recommendDepartmentId", &Self::recommendDepartmentId),
        field("recommendDoctorId", &Self::recommendDoctorId),
        field("recommendDoctorName", &Self::recommendDoctorName),
    };
};

// Has 14 fields: the common seven, then doctor, department, pictures and the isAppend flag. The
// added-registration record below has nine, with the doctor as its only extra, so code written for
// one cannot assume the department or picture members in the other.
AGENT_REGISTRATION_ORDER_RECORD(InquiryOrderRespondRegistrationOrderInfo);
AGENT_APPEND_REGISTERED_ORDER_RECORD(InquiryOrderRespondAppendRegisteredOrderInfo);

// Ties the parts together: plain values for the order itself, and an optional record for each
// stage. An optional part that is none was not given, which differs from a part that is present
// but holds only defaults, so test the optional before reading through it.
struct InquiryOrderRespondEntity {
    AGENT_ENTITY(InquiryOrderRespondEntity);
    using Self = InquiryOrderRespondEntity;

    QString id;
    QString userName;
    QString userId;
    QString patientName;
    QString patientId;
    // One text on the order itself. The separate question records are in `content` further down,
    // and each of those has a `content` text of its own.
    QString consultationContent;
    qint64 consultationState = 0;
    qint64 step = 0;
    qint64 state = 0;
    // None means there is no such state at all, while a present record with value 0 means only
    // that its code is 0.
    std::optional<InquiryOrderRespondBasicPaymentState> basicPaymentState;
    // A number, like remoteServiceNeeded, whereas isAppend in the registration record is a bool.
    qint64 appendNeeded = 0;
    std::optional<InquiryOrderRespondRegistrationPaymentState> registrationPaymentState;
    std::optional<InquiryOrderRespondOutpatientExpensesPaymentState> outpatientExpensesPaymentState;
    std::optional<InquiryOrderRespondRemoteServicePaymentState> remoteServicePaymentState;
    qint64 remoteServiceNeeded = 0;
    std::optional<InquiryOrderRespondInquiryPaymentState> inquiryPaymentState;
    std::optional<InquiryOrderRespondBasicOrderInfo> basicOrderInfo;
    std::optional<InquiryOrderRespondRegistrationOrderInfo> registrationOrderInfo;
    std::optional<InquiryOrderRespondAppendRegisteredOrderInfo> appendRegisteredOrderInfo;
    std::optional<InquiryOrderRespondRemoteServiceOrderInfo> remoteServiceOrderInfo;
    std::optional<InquiryOrderRespondDuration> duration;
    // None when absent, unlike the documents' picture list.
    std::optional<QList<InquiryConsultationInfo>> content;
    // None until a result is present; a present result may still have an empty text and state 0.
    std::optional<InquiryConsultationResultInfo> result;

    static constexpr auto fields = std::tuple{
        field("id", &Self::id),
        field("userName", &Self::userName),
        field("userId", &Self::userId),
        field("patientName", &Self::patientName),
        field("patientId", &Self::patientId),
        field("consultationContent", &Self::consultationContent),
        field("consultationState", &Self::consultationState),
        field("step", &Self::step),
        field("state", &Self::state),
        field("basicPaymentState", &Self::basicPaymentState),
        field("appendNeeded", &Self::appendNeeded),
        field("registrationPaymentState", &Self::registrationPaymentState),
        field("outpatientExpensesPaymentState", &Self::outpatientExpensesPaymentState),
        field("remoteServicePaymentState", &Self::remoteServicePaymentState),
        field("remoteServiceNeeded", &Self::remoteServiceNeeded),
        field("inquiryPaymentState", &Self::inquiryPaymentState),
        field("basicOrderInfo", &Self::basicOrderInfo),
        field("registrationOrderInfo", &Self::registrationOrderInfo),
        field("appendRegisteredOrderInfo", &Self::appendRegisteredOrderInfo),
        field("remoteServiceOrderInfo", &Self::remoteServiceOrderInfo),
        field("duration", &Self::duration),
        field("content", &Self::content),
        field("result", &Self::result),
    };
};

}  // namespace agent
