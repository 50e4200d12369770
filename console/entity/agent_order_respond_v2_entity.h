// An agency order as the order screens read it, with all its parts. Every
// field has a default or may be none: the back end leaves out the parts an
// order has not reached yet. Codes (step, state, payment values,
// appendNeeded, remoteServiceNeeded) are explained where the rows show them.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "entity/order_record_shapes.h"

namespace agent {

// The five payment records come from one macro, so a change to its shape reaches all of them at
// once.
AGENT_PAYMENT_STATE_RECORD(AgentOrderRespondV2BasicPaymentState);
AGENT_PAYMENT_STATE_RECORD(AgentOrderRespondV2RegistrationPaymentState);
AGENT_PAYMENT_STATE_RECORD(AgentOrderRespondV2OutpatientExpensesPaymentState);
AGENT_PAYMENT_STATE_RECORD(AgentOrderRespondV2RemoteServicePaymentState);
AGENT_PAYMENT_STATE_RECORD(AgentOrderRespondV2InquiryPaymentState);

// Built from two macros, one for the members and one for the field list; the two have to name the
// same members.
struct AgentOrderRespondV2BasicOrderInfo {
    AGENT_ENTITY(AgentOrderRespondV2BasicOrderInfo);
    // Must stand before the field list, whose initializer can use just the members already
    // declared.
    AGENT_BASIC_ORDER_MEMBERS;
    static constexpr auto fields =
        std::tuple{AGENT_BASIC_ORDER_FIELDS(AgentOrderRespondV2BasicOrderInfo)};
};

AGENT_REGISTRATION_ORDER_RECORD(AgentOrderRespondV2RegistrationOrderInfo);
AGENT_APPEND_REGISTERED_ORDER_RECORD(AgentOrderRespondV2AppendRegisteredOrderInfo);
AGENT_REMOTE_SERVICE_ORDER_RECORD(AgentOrderRespondV2RemoteServiceOrderInfo);

// The patient's documents: whether they come by post, the stored picture
// names and the express number of the post.
struct AgentOrderRespondV2Resources {
    AGENT_ENTITY(AgentOrderRespondV2Resources);
    QString id;
    // An answer that leaves this out reads as false, the same as one that says false.
    bool sendByPost = false;
    // A missing list and an empty list look alike here: both have no elements.
    QList<QString> resources;
    QString expressNumber;
    static constexpr auto fields = std::tuple{
        field("id", &AgentOrderRespondV2Resources::id),
        field("sendByPost", &AgentOrderRespondV2Resources::sendByPost),
        field("resources", &AgentOrderRespondV2Resources::resources),
        field("expressNumber", &AgentOrderRespondV2Resources::expressNumber),
    };
};

// The plan and the type come first because the duration record below takes both names as macro
// arguments.
AGENT_DURATION_PLAN_RECORD(AgentOrderRespondV2DurationPlan);
AGENT_DURATION_TYPE_RECORD(AgentOrderRespondV2DurationType);
AGENT_DURATION_RECORD(AgentOrderRespondV2Duration, AgentOrderRespondV2DurationPlan,
                      AgentOrderRespondV2DurationType);

// The return of documents: trackBack 1 means they go back by express.
struct AgentOrderRespondV2TrackBack {
    AGENT_ENTITY(AgentOrderRespondV2TrackBack);
    // The default 0 differs from the 1 that means a return by express, so an answer without this
    // value does not ask for one.
    qint64 trackBack = 0;
    // This belongs to the way back; the express number in the resources record is that of the
    // documents' own post.
    QString expressNumber;
    QString deliveryAddress;
    QString deliveryName;
    QString deliveryPhone;
    static constexpr auto fields = std::tuple{
        field("trackBack", &AgentOrderRespondV2TrackBack::trackBack),
        field("expressNumber", &AgentOrderRespondV2TrackBack::expressNumber),
        field("deliveryAddress", &AgentOrderRespondV2TrackBack::deliveryAddress),
        field("deliveryName", &AgentOrderRespondV2TrackBack::deliveryName),
        field("deliveryPhone", &AgentOrderRespondV2TrackBack::deliveryPhone),
    };
};

// Plain values fall back to empty text or 0, while nested parts can be absent altogether. A reader
// therefore tests a part before using it, but cannot tell a plain value that was left out from one
// sent as empty or 0.
struct AgentOrderRespondV2Entity {
    AGENT_ENTITY(AgentOrderRespondV2Entity);
    using Self = AgentOrderRespondV2Entity;

    QString id;
    QString userName;
    QString userId;
    QString patientName;
    QString patientId;
    qint64 step = 0;
    qint64 state = 0;
    // None means the state was not sent, which is different from a record that holds default
    // values. Dereferencing an empty optional is undefined behaviour, so check it first.
    std::optional<AgentOrderRespondV2BasicPaymentState> basicPaymentState;
    // This code and remoteServiceNeeded are integers, not bools; a comparison should name the
    // value it means.
    qint64 appendNeeded = 0;
    std::optional<AgentOrderRespondV2RegistrationPaymentState> registrationPaymentState;
    std::optional<AgentOrderRespondV2OutpatientExpensesPaymentState> outpatientExpensesPaymentState;
    std::optional<AgentOrderRespondV2RemoteServicePaymentState> remoteServicePaymentState;
    qint64 remoteServiceNeeded = 0;
    std::optional<AgentOrderRespondV2InquiryPaymentState> inquiryPaymentState;
    // Stays a plain number, with no record around it as the payment states have.
    qint64 infoNeededToBeMail = 0;
    // The order's parts are independent optionals: nothing here ties one part's presence to
    // another's, or to step and state.
    std::optional<AgentOrderRespondV2BasicOrderInfo> basicOrderInfo;
    std::optional<AgentOrderRespondV2RegistrationOrderInfo> registrationOrderInfo;
    std::optional<AgentOrderRespondV2AppendRegisteredOrderInfo> appendRegisteredOrderInfo;
    std::optional<AgentOrderRespondV2RemoteServiceOrderInfo> remoteServiceOrderInfo;
    // The name occurs at two levels: order.resources is the record, order.resources->resources the
    // list of picture names inside it.
    std::optional<AgentOrderRespondV2Resources> resources;
    std::optional<AgentOrderRespondV2Duration> duration;
    // Another name at two levels: the documents go back by express when order.trackBack is present
    // and order.trackBack->trackBack is 1. The presence of the record alone does not say so.
    std::optional<AgentOrderRespondV2TrackBack> trackBack;

    // Lists the members in the order they are declared, which makes a forgotten one easy to spot;
    // a new member needs its entry here too.
    static constexpr auto fields = std::tuple{
        field("id", &Self::id),
        field("userName", &Self::userName),
        field("userId", &Self::userId),
        field("patientName", &Self::patientName),
        field("patientId", &Self::patientId),
        field("step", &Self::step),
        field("state", &Self::state),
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
        field("appendRegisteredOrderInfo", &Self::appendRegisteredOrderInfo),
        field("remoteServiceOrderInfo", &Self::remoteServiceOrderInfo),
        field("resources", &Self::resources),
        field("duration", &Self::duration),
        field("trackBack", &Self::trackBack),
    };
};

}  // namespace agent
