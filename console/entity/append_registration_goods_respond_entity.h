// An added-registration goods record as an older answer shape sends it: the
// two discounts arrive as texts. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct AppendRegistrationGoodsRespondEntity {
    AGENT_ENTITY(AppendRegistrationGoodsRespondEntity);

    Required<QString> id;
    Required<QString> discount;
    Required<qint64> fee;
    Required<QString> feeText;
    Required<bool> enable;
    Required<QString> goodsName;
    Required<QString> secondaryDiscount;

    static constexpr auto fields = std::tuple{
        field("id", &AppendRegistrationGoodsRespondEntity::id),
        field("discount", &AppendRegistrationGoodsRespondEntity::discount),
        field("fee", &AppendRegistrationGoodsRespondEntity::fee),
        field("feeText", &AppendRegistrationGoodsRespondEntity::feeText),
        field("enable", &AppendRegistrationGoodsRespondEntity::enable),
        field("goodsName", &AppendRegistrationGoodsRespondEntity::goodsName),
        field("secondaryDiscount", &AppendRegistrationGoodsRespondEntity::secondaryDiscount),
    };
};

}  // namespace agent
