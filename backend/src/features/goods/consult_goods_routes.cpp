// Consultation packages: plain bodies and plain answers. The name arrives as
// "name" and is answered as "goodsName"; edits, switches and deletions carry
// the package's id in the body.
#include <httplib.h>

#include <memory>

#include "features/goods/catalogue_routes.h"
#include "features/goods/goods_fields.h"
#include "features/goods/goods_messages.h"
#include "features/goods/goods_store.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "support/fee_text.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// Ten years: longer validities are typing mistakes.
constexpr std::int64_t kMaxDurationOfDay = 3650;

// Flattens the nested fields into one object. The fee goes out twice, as the stored number and as
// text for display. The key here is "enabled", while goods answer with "enable", so the two toJson
// functions are not interchangeable.
Json toJson(const ConsultGoods& goods) {
    const GoodsFields& fields = goods.fields.goods;
    Json json = Json::object();
    json["id"] = goods.id;
    json["goodsName"] = fields.name;
    json["discount"] = fields.discount;
    json["secondaryDiscount"] = fields.secondaryDiscount;
    json["fee"] = fields.fee;
    json["feeText"] = feeText(fields.fee);
    json["durationOfDay"] = goods.fields.durationOfDay;
    json["enabled"] = goods.enabled;
    return json;
}

// Used for creation and for edits alike, so an edit must send every field, not just the changed
// ones.
ConsultGoodsFields requireConsultFields(const Json& body) {
    ConsultGoodsFields fields;
    fields.goods = requireGoodsFields(body, "name");
    // The range of 1 to 3650 is enforced before the cast, so narrowing to int loses nothing.
    fields.durationOfDay = static_cast<int>(
        requireWholeNumber(body, "durationOfDay", 1, kMaxDurationOfDay, messages::kBadDuration));
    return fields;
}

// Works like RowsByPathId except that the id is read from the body, which is why it holds a
// CatalogueRows itself instead of deriving from that class.
class ConsultGoodsRoutes {
  public:
    // The pointers must stand in the order of CatalogueKind: find, update, setEnabled, remove,
    // toJson. Their signatures all differ, so a swapped pair does not compile.
    explicit ConsultGoodsRoutes(BackendServices& services)
        : rows_(services.database,
                {&GoodsStore::findConsultGoods, &GoodsStore::updateConsultGoods,
                 &GoodsStore::setConsultGoodsEnabled, &GoodsStore::removeConsultGoods, &toJson}) {}

    Reply list(const ManagerRequest&) {
        Json result = Json::array();
        for (const ConsultGoods& goods : rows_.store().consultGoods())
            result.push_back(toJson(goods));
        return Reply::ok(std::move(result));
    }

    // Whether a new package starts on sale is left to the store's default; an "enabled" in the
    // body is not read.
    Reply create(const ManagerRequest& request) {
        return Reply::ok(
            toJson(rows_.store().addConsultGoods(requireConsultFields(request.jsonBody()))));
    }

    Reply edit(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        // The id is required before the other fields, so a body lacking both is refused for the
        // id.
        const std::string id = requireId(body, "id");
        return rows_.edit(id, requireConsultFields(body));
    }

    Reply changeState(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string id = requireId(body, "id");
        // Sets the state the body names instead of flipping the current one, so repeating a
        // request does no harm.
        return rows_.setEnabled(id, requireFlag(body, "enabled"));
    }

    Reply remove(const ManagerRequest& request) {
        return rows_.remove(requireId(request.jsonBody(), "id"));
    }

  private:
    CatalogueRows<ConsultGoods, ConsultGoodsFields> rows_;
};

}  // namespace

void addConsultGoodsRoutes(Router& router, BackendServices& services) {
    // One handler object serves all five routes. It is shared because requests arrive long after
    // this function has returned.
    auto routes = router.bind(std::make_shared<ConsultGoodsRoutes>(services));
    routes.manager(Method::Get, "consult/goods/all", &ConsultGoodsRoutes::list);
    routes.manager(Method::Put, "consult/goods/", &ConsultGoodsRoutes::create);
    // Creation and edit share a path and differ only in the method: PUT adds a package, POST
    // changes the one named in the body.
    routes.manager(Method::Post, "consult/goods/", &ConsultGoodsRoutes::edit);
    routes.manager(Method::Post, "consult/goods/changeState", &ConsultGoodsRoutes::changeState);
    routes.manager(Method::Delete, "consult/goods/", &ConsultGoodsRoutes::remove);
}

}  // namespace agent_backend
