// The older agency-order layout: payment states are plain codes and the
// parts carry no price. No screen reads it; it stays convertible by name for
// answers of older back ends. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

// The basic part is a record of its own, with its own id, order number, date and fee. Its id is
// separate from the id of the order that holds it, so the two must not be swapped when looking
// something up.
struct AgentOrderRespondBasicOrderInfo {
    AGENT_ENTITY(AgentOrderRespondBasicOrderInfo);
    using Self = AgentOrderRespondBasicOrderInfo;
    // The number and its text arrive as two separate values; nothing here derives one from the
    // other or checks that they agree.
    Required<qint64> fee;
    Required<QString> feeText;
    Required<QString> id;
    Required<QString> orderNumber;
    // Dates are kept as the text that was sent, so comparing or sorting them needs parsing first.
    Required<QString> orderDate;
    Required<qint64> discount;
    Required<QString> disease;
    Required<bool> adult;
    Required<QString> hospitalName;
    Required<QString> hospitalArea;
    Required<QString> processDate;
    Required<QString> description;
    // The patient's id and name also stand on the enclosing order; nothing here keeps the two
    // copies equal.
    Required<QString> patientId;
    Required<QString> patientName;
    // The tuple has to follow the members: the initializer of a static member sees just the names
    // declared above it.
    static constexpr auto fields = std::tuple{
        field("fee", &Self::fee),
        field("feeText", &Self::feeText),
        field("id", &Self::id),
        field("orderNumber", &Self::orderNumber),
        field("orderDate", &Self::orderDate),
        field("discount", &Self::discount),
        field("disease", &Self::disease),
        field("adult", &Self::adult),
        field("hospitalName", &Self::hospitalName),
        field("hospitalArea", &Self::hospitalArea),
        field("processDate", &Self::processDate),
        field("description", &Self::description),
        field("patientId", &Self::patientId),
        field("patientName", &Self::patientName),
    };
};

// The first six members repeat those of the basic part under the same names, but they are declared
// separately, so a change to one record does not reach the other.
struct AgentOrderRespondRegistrationOrderInfo {
    AGENT_ENTITY(AgentOrderRespondRegistrationOrderInfo);
    using Self = AgentOrderRespondRegistrationOrderInfo;
    Required<qint64> fee;
    Required<QString> feeText;
    Required<QString> id;
    Required<QString> orderNumber;
    Required<QString> orderDate;
    Required<qint64> discount;
    Required<QString> doctor;
    Required<QString> doctorId;
    Required<QString> medicalCardQrCode;
    Required<QString> registrationInformation;
    // A real bool, unlike appendNeeded on the enclosing order, which is an integer.
    Required<bool> isAppend;
    static constexpr auto fields = std::tuple{
        field("fee", &Self::fee),
        field("feeText", &Self::feeText),
        field("id", &Self::id),
        field("orderNumber", &Self::orderNumber),
        field("orderDate", &Self::orderDate),
        field("discount", &Self::discount),
        field("doctor", &Self::doctor),
        field("doctorId", &Self::doctorId),
        field("medicalCardQrCode", &Self::medicalCardQrCode),
        field("registrationInformation", &Self::registrationInformation),
        field("isAppend", &Self::isAppend),
    };
};

// Both part types are declared above because this record names them as member types.
struct AgentOrderRespondEntity {
    AGENT_ENTITY(AgentOrderRespondEntity);
    using Self = AgentOrderRespondEntity;
    Required<QString> id;
    Required<QString> userName;
    Required<QString> userId;
    Required<QString> patientName;
    Required<QString> patientId;
    Required<qint64> step;
    // The payment states here are bare integers, where the V2 entity has an optional record for
    // each; code written for one layout does not compile against the other.
    Required<qint64> basicPaymentState;
    Required<qint64> appendNeeded;
    Required<qint64> registrationPaymentState;
    Required<qint64> outpatientExpensesPaymentState;
    Required<qint64> remoteServicePaymentState;
    // An integer despite a name that reads like yes or no, so values beyond 0 and 1 can be held.
    Required<qint64> remoteServiceNeeded;
    Required<qint64> inquiryPaymentState;
    Required<qint64> infoNeededToBeMail;
    // The parts are required here, not optional as in the V2 entity, so this layout has no way to
    // say that an order has no registration part yet.
    Required<AgentOrderRespondBasicOrderInfo> basicOrderInfo;
    Required<AgentOrderRespondRegistrationOrderInfo> registrationOrderInfo;
    // The keys are string literals: renaming a member means changing its pointer here, while the
    // quoted name must stay as the back end spells it.
    static constexpr auto fields = std::tuple{
        field("id", &Self::id),
        field("userName", &Self::userName),
        field("userId", &Self::userId),
        field("patientName", &Self::patientName),
        field("patientId", &Self::patientId),
        field("step", &Self::step),
        field("basicPaymentState", &Self::basicPaymentState),
        field("appendNeeded", &Self::appendNeeded),
        field("registrationPaymentState", &Self::registrationPaymentState),
        field("outpatientExpensesPaymentState", &Self::outpatientExpensesPaymentState),
        field("remoteServicePaymentState", &Self::remoteServicePaymentState),
        field("remoteServiceNeeded", &Self::remoteServiceNeeded),
        field("inquiryPaymentState", &Self::inquiryPaymentState),
        field("infoNeededToBeMail", &Self::infoNeededToBeMail),
        field("basicOrderInfo", &Self::basicOrderInfo),
        field("registrationOrderInfo", &Self::registrationOrderInfo),
    };
};

}  // namespace agent
