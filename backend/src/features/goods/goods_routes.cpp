// Goods of four kinds. The list and the creation arrive sealed in the secure
// envelope (their bodies are opened by the router: fresh, authentic, never
// seen before); every goods answer is sealed.
#include <httplib.h>

#include <memory>

#include "features/goods/catalogue_routes.h"
#include "features/goods/goods_fields.h"
#include "features/goods/goods_messages.h"
#include "features/goods/goods_store.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"
#include "support/fee_text.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// Answers the name as "goodsName", the same key requireNamedGoodsFields() reads. The fee is sent
// both as the stored number and as display text.
Json toJson(const Goods& goods) {
    Json json = Json::object();
    json["id"] = goods.id;
    json["fee"] = goods.fields.fee;
    json["feeText"] = feeText(goods.fields.fee);
    json["discount"] = goods.fields.discount;
    json["secondaryDiscount"] = goods.fields.secondaryDiscount;
    json["goodsName"] = goods.fields.name;
    json["type"] = goods.type;
    json["enable"] = goods.enabled;
    return json;
}

// Fixes the name's key, because RowsByPathId takes a plain function pointer that accepts only the
// body.
GoodsFields requireNamedGoodsFields(const Json& body) {
    return requireGoodsFields(body, "goodsName");
}

// Inherits edit, the two switches and removal, which take the id from the path, and adds the list
// and the creation, which have no id to take.
class GoodsRoutes : public RowsByPathId<Goods, GoodsFields> {
  public:
    // The five store pointers follow the order of CatalogueKind; the last argument is how the
    // inherited edit() reads a body.
    explicit GoodsRoutes(BackendServices& services)
        : RowsByPathId(services.database,
                       {&GoodsStore::findGoods, &GoodsStore::updateGoods,
                        &GoodsStore::setGoodsEnabled, &GoodsStore::removeGoods, &toJson},
                       &requireNamedGoodsFields) {}

    Reply list(const ManagerRequest& request) {
        // Zero is allowed here, though it is no goods type: the store's query takes it as "every
        // type".
        const auto type = static_cast<int>(requireWholeNumber(
            request.jsonBody(), "type", 0, kLastGoodsType, messages::kUnknownGoodsType));
        Json result = Json::array();
        for (const Goods& goods : rows_.store().goods(type)) result.push_back(toJson(goods));
        return Reply::ok(std::move(result));
    }

    Reply create(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        // Fields are checked before the type, so a body with a bad name and a bad type is refused
        // for the name.
        const GoodsFields fields = requireNamedGoodsFields(body);
        // Starts at kFirstGoodsType, unlike the list, so the "every type" value cannot be stored
        // on a row. An edit does not read a type at all, so goods keep the one they were created
        // with.
        const auto type = static_cast<int>(requireWholeNumber(
            body, "type", kFirstGoodsType, kLastGoodsType, messages::kUnknownGoodsType));
        return Reply::ok(toJson(rows_.store().addGoods(type, fields)));
    }
};

}  // namespace

// Registers the whole service catalogue, so a caller that adds the consultation or
// inquiry-duration routes as well would register them twice.
void addGoodsRoutes(Router& router, BackendServices& services) {
    auto routes = router.bind(std::make_shared<GoodsRoutes>(services));
    using Sealed = Router::Sealed;
    // The list is a POST because its filter travels in a sealed body. Creation uses PUT on the
    // same path.
    routes.secured(Method::Post, "goods/", Sealed::RequestAndAnswer, &GoodsRoutes::list);
    routes.secured(Method::Put, "goods/", Sealed::RequestAndAnswer, &GoodsRoutes::create);
    // Sealed::Answer seals the reply alone, so the body of an edit arrives plain. The id must be
    // the first captured group of the pattern, since the inherited handlers read pathPart(1).
    routes.secured(Method::Post, "goods/" + kIdPattern, Sealed::Answer, &GoodsRoutes::edit);
    routes.secured(Method::Post, "goods/" + kIdPattern + "/on", Sealed::Answer,
                   &GoodsRoutes::switchOn);
    routes.secured(Method::Post, "goods/" + kIdPattern + "/off", Sealed::Answer,
                   &GoodsRoutes::switchOff);
    routes.secured(Method::Delete, "goods/" + kIdPattern, Sealed::Answer, &GoodsRoutes::remove);

    addConsultGoodsRoutes(router, services);
    addInquiryDurationRoutes(router, services);
}

}  // namespace agent_backend
