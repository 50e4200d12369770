// One service goods item: agency errands, added registrations, remote
// service or inquiry (type 1-4). fee in hundredths of a yuan, feeText the
// same in yuan as the back end formats it; the discounts are whole
// percentages. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct AgentGoodsRespondEntity {
    AGENT_ENTITY(AgentGoodsRespondEntity);

    Required<QString> id;
    Required<qint64> fee;
    Required<QString> feeText;
    Required<qint64> discount;
    Required<qint64> secondaryDiscount;
    Required<QString> goodsName;
    Required<qint64> type;
    Required<bool> enable;

    static constexpr auto fields = std::tuple{
        field("id", &AgentGoodsRespondEntity::id),
        field("fee", &AgentGoodsRespondEntity::fee),
        field("feeText", &AgentGoodsRespondEntity::feeText),
        field("discount", &AgentGoodsRespondEntity::discount),
        field("secondaryDiscount", &AgentGoodsRespondEntity::secondaryDiscount),
        field("goodsName", &AgentGoodsRespondEntity::goodsName),
        field("type", &AgentGoodsRespondEntity::type),
        field("enable", &AgentGoodsRespondEntity::enable),
    };
};

}  // namespace agent
