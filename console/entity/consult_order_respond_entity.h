// A consultation-service order: a package bought for a patient, valid for a
// number of days, with its purchase records. The back end always sends every
// field, so each one is required.
#pragma once

#include <QList>
#include <QString>

#include "json/entity_json.h"

namespace agent {

// A payment state as a number with its name beside it, so the wording comes from the answer and no
// table of codes is needed to show it.
struct ConsultOrderRespondOrderInfoPaymentState {
    AGENT_ENTITY(ConsultOrderRespondOrderInfoPaymentState);
    Required<qint64> value;
    Required<QString> name;
    static constexpr auto fields = std::tuple{
        field("value", &ConsultOrderRespondOrderInfoPaymentState::value),
        field("name", &ConsultOrderRespondOrderInfoPaymentState::name),
    };
};

// One purchase of the package.
struct ConsultOrderRespondOrderInfo {
    AGENT_ENTITY(ConsultOrderRespondOrderInfo);
    using Self = ConsultOrderRespondOrderInfo;
    Required<qint64> fee;
    Required<QString> feeText;
    // Text, unlike the numeric fee, so it cannot be used in sums without converting it.
    Required<QString> price;
    Required<QString> id;
    Required<QString> orderNumber;
    Required<QString> orderDate;
    Required<qint64> discount;
    Required<bool> activated;
    // The period of this one purchase. The enclosing order has its own start, end and remaining,
    // and nothing here derives one set from the other.
    Required<QString> start;
    Required<QString> end;
    // Sent ready-made as text; it is not worked out from start and end here, so it does not move
    // on while the page stays open.
    Required<QString> remaining;
    Required<QString> patientId;
    Required<QString> patientName;
    Required<qint64> age;
    // A numeric code with no name beside it, unlike the payment state below.
    Required<qint64> sex;
    // Held by each purchase, not by the order: two purchases of one package can have different
    // payment states.
    Required<ConsultOrderRespondOrderInfoPaymentState> paymentState;
    static constexpr auto fields = std::tuple{
        field("fee", &Self::fee),
        field("feeText", &Self::feeText),
        field("price", &Self::price),
        field("id", &Self::id),
        field("orderNumber", &Self::orderNumber),
        field("orderDate", &Self::orderDate),
        field("discount", &Self::discount),
        field("activated", &Self::activated),
        field("start", &Self::start),
        field("end", &Self::end),
        field("remaining", &Self::remaining),
        field("patientId", &Self::patientId),
        field("patientName", &Self::patientName),
        field("age", &Self::age),
        field("sex", &Self::sex),
        field("paymentState", &Self::paymentState),
    };
};

// The order as a whole, with the purchases nested in it. Its id is distinct from the id in each
// purchase, and the patient's id and name occur at both levels.
struct ConsultOrderRespondEntity {
    AGENT_ENTITY(ConsultOrderRespondEntity);
    using Self = ConsultOrderRespondEntity;
    Required<QString> id;
    Required<QString> userName;
    Required<QString> userId;
    Required<QString> patientName;
    Required<QString> patientId;
    Required<qint64> step;
    Required<qint64> state;
    Required<QString> start;
    Required<QString> end;
    Required<QString> remaining;
    Required<QString> disease;
    Required<QString> description;
    // Purchases keep the type declared above, so their fees and payment states are read per
    // element.
    Required<QList<ConsultOrderRespondOrderInfo>> orderInfo;
    // Kept as sent: the page shows each element's text form.
    Required<QList<Json>> resources;
    // Each quoted name is the key in the answer, spelled here the same as the member it fills.
    static constexpr auto fields = std::tuple{
        field("id", &Self::id),
        field("userName", &Self::userName),
        field("userId", &Self::userId),
        field("patientName", &Self::patientName),
        field("patientId", &Self::patientId),
        field("step", &Self::step),
        field("state", &Self::state),
        field("start", &Self::start),
        field("end", &Self::end),
        field("remaining", &Self::remaining),
        field("disease", &Self::disease),
        field("description", &Self::description),
        field("orderInfo", &Self::orderInfo),
        field("resources", &Self::resources),
    };
};

}  // namespace agent
