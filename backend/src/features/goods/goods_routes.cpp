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

class GoodsRoutes {
  public:
    explicit GoodsRoutes(BackendServices& services) : store_(services.database) {}

    Reply list(const ManagerRequest& request) {
        const auto type = static_cast<int>(requireWholeNumber(
            request.jsonBody(), "type", 0, kLastGoodsType, messages::kUnknownGoodsType));
        Json result = Json::array();
        for (const Goods& goods : store_.goods(type)) result.push_back(toJson(goods));
        return Reply::ok(std::move(result));
    }

    Reply create(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const GoodsFields fields = requireGoodsFields(body, "goodsName");
        const auto type = static_cast<int>(requireWholeNumber(
            body, "type", kFirstGoodsType, kLastGoodsType, messages::kUnknownGoodsType));
        return Reply::ok(toJson(store_.addGoods(type, fields)));
    }

    Reply edit(const ManagerRequest& request) {
        const std::string id = request.pathPart(1);
        const GoodsFields fields = requireGoodsFields(request.jsonBody(), "goodsName");
        if (!store_.updateGoods(id, fields)) throw ApiError(404, messages::kGoodsNotFound);
        return Reply::ok(toJson(existing(id)));
    }

    Reply switchOn(const ManagerRequest& request) { return setEnabled(request, true); }
    Reply switchOff(const ManagerRequest& request) { return setEnabled(request, false); }

    Reply remove(const ManagerRequest& request) {
        if (!store_.removeGoods(request.pathPart(1)))
            throw ApiError(404, messages::kGoodsNotFound);
        Reply reply = Reply::ok(true);
        reply.message = std::string(messages::kDeleted);
        return reply;
    }

  private:
    Reply setEnabled(const ManagerRequest& request, bool enabled) {
        const std::string id = request.pathPart(1);
        if (!store_.setGoodsEnabled(id, enabled)) throw ApiError(404, messages::kGoodsNotFound);
        return Reply::ok(toJson(existing(id)));
    }

    Goods existing(const std::string& id) {
        auto goods = store_.findGoods(id);
        if (!goods) throw ApiError(404, messages::kGoodsNotFound);
        return std::move(*goods);
    }

    GoodsStore store_;
};

}  // namespace

void addGoodsRoutes(Router& router, BackendServices& services) {
    const auto routes = std::make_shared<GoodsRoutes>(services);
    using Handler = Reply (GoodsRoutes::*)(const ManagerRequest&);
    const auto add = [&](Method method, const std::string& pattern, Router::Sealed sealed,
                         Handler handler) {
        router.securedRoute(method, pattern, sealed, [routes, handler](const ManagerRequest& r) {
            return ((*routes).*handler)(r);
        });
    };
    using Sealed = Router::Sealed;
    const std::string id = "([^/]+)";
    add(Method::Post, "goods/", Sealed::RequestAndAnswer, &GoodsRoutes::list);
    add(Method::Put, "goods/", Sealed::RequestAndAnswer, &GoodsRoutes::create);
    add(Method::Post, "goods/" + id, Sealed::Answer, &GoodsRoutes::edit);
    add(Method::Post, "goods/" + id + "/on", Sealed::Answer, &GoodsRoutes::switchOn);
    add(Method::Post, "goods/" + id + "/off", Sealed::Answer, &GoodsRoutes::switchOff);
    add(Method::Delete, "goods/" + id, Sealed::Answer, &GoodsRoutes::remove);

    addConsultGoodsRoutes(router, services);
    addInquiryDurationRoutes(router, services);
}

}  // namespace agent_backend
