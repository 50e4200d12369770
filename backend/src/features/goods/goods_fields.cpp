/*
 * Reads and checks the fields that goods and consultation packages have in common, one after the
 * other, so the first bad field decides which refusal the console shows.
 */
#include "features/goods/goods_fields.h"

#include "features/goods/goods_messages.h"
#include "http/request_fields.h"

namespace agent_backend {

// The key is a parameter because goods send "goodsName" and packages send "name".
GoodsFields requireGoodsFields(const Json& body, const char* nameKey) {
    GoodsFields fields;
    fields.name = requireFilledText(body, nameKey, messages::kEmptyGoodsName);
    refuseLongerThan(fields.name, messages::kGoodsNameChars, messages::kLongGoodsName);
    fields.fee = requireFee(body, "fee", messages::kBadGoodsFee);
    fields.discount = requirePercent(body, "discount", messages::kBadDiscount);
    fields.secondaryDiscount =
        requirePercent(body, "secondaryDiscount", messages::kBadSecondaryDiscount);
    return fields;
}

}  // namespace agent_backend
