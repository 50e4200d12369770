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

ConsultGoodsFields requireConsultFields(const Json& body) {
    ConsultGoodsFields fields;
    fields.goods = requireGoodsFields(body, "name");
    fields.durationOfDay = static_cast<int>(
        requireWholeNumber(body, "durationOfDay", 1, kMaxDurationOfDay, messages::kBadDuration));
    return fields;
}

class ConsultGoodsRoutes {
  public:
    explicit ConsultGoodsRoutes(BackendServices& services) : store_(services.database) {}

    Reply list(const ManagerRequest&) {
        Json result = Json::array();
        for (const ConsultGoods& goods : store_.consultGoods()) result.push_back(toJson(goods));
        return Reply::ok(std::move(result));
    }

    Reply create(const ManagerRequest& request) {
        return Reply::ok(toJson(store_.addConsultGoods(requireConsultFields(request.jsonBody()))));
    }

    Reply edit(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string id = requireId(body, "id");
        if (!store_.updateConsultGoods(id, requireConsultFields(body)))
            throw ApiError(404, messages::kGoodsNotFound);
        return Reply::ok(toJson(existing(id)));
    }

    Reply changeState(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string id = requireId(body, "id");
        if (!store_.setConsultGoodsEnabled(id, requireFlag(body, "enabled")))
            throw ApiError(404, messages::kGoodsNotFound);
        return Reply::ok(toJson(existing(id)));
    }

    Reply remove(const ManagerRequest& request) {
        if (!store_.removeConsultGoods(requireId(request.jsonBody(), "id")))
            throw ApiError(404, messages::kGoodsNotFound);
        Reply reply = Reply::ok(true);
        reply.message = std::string(messages::kDeleted);
        return reply;
    }

  private:
    ConsultGoods existing(const std::string& id) {
        auto goods = store_.findConsultGoods(id);
        if (!goods) throw ApiError(404, messages::kGoodsNotFound);
        return std::move(*goods);
    }

    GoodsStore store_;
};

}  // namespace

void addConsultGoodsRoutes(Router& router, BackendServices& services) {
    const auto routes = std::make_shared<ConsultGoodsRoutes>(services);
    using Handler = Reply (ConsultGoodsRoutes::*)(const ManagerRequest&);
    const auto add = [&](Method method, const std::string& pattern, Handler handler) {
        router.managerRoute(method, pattern, [routes, handler](const ManagerRequest& r) {
            return ((*routes).*handler)(r);
        });
    };
    add(Method::Get, "consult/goods/all", &ConsultGoodsRoutes::list);
    add(Method::Put, "consult/goods/", &ConsultGoodsRoutes::create);
    add(Method::Post, "consult/goods/", &ConsultGoodsRoutes::edit);
    add(Method::Post, "consult/goods/changeState", &ConsultGoodsRoutes::changeState);
    add(Method::Delete, "consult/goods/", &ConsultGoodsRoutes::remove);
}

}  // namespace agent_backend
