// One consultation package. Unlike the other goods every field has a
// default, and the on-sale flag is spelled "enabled". durationOfDay: how
// many days a bought package stays valid.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct ConsultGoodsRespondEntity {
    AGENT_ENTITY(ConsultGoodsRespondEntity);

    QString id;
    QString goodsName;
    qint64 discount = 0;
    qint64 secondaryDiscount = 0;
    qint64 fee = 0;
    QString feeText;
    qint64 durationOfDay = 0;
    bool enabled = false;

    static constexpr auto fields = std::tuple{
        field("id", &ConsultGoodsRespondEntity::id),
        field("goodsName", &ConsultGoodsRespondEntity::goodsName),
        field("discount", &ConsultGoodsRespondEntity::discount),
        field("secondaryDiscount", &ConsultGoodsRespondEntity::secondaryDiscount),
        field("fee", &ConsultGoodsRespondEntity::fee),
        field("feeText", &ConsultGoodsRespondEntity::feeText),
        field("durationOfDay", &ConsultGoodsRespondEntity::durationOfDay),
        field("enabled", &ConsultGoodsRespondEntity::enabled),
    };
};

}  // namespace agent
