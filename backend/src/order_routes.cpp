// The order lists and the staff's actions on agency orders. Answers are
// plain: the order operations use no secure envelope. Inquiry and
// consultation-service orders are not sold by this back end yet, so their
// lists are empty.
#include <httplib.h>

#include <memory>

#include "api_error.h"
#include "backend_services.h"
#include "order_messages.h"
#include "order_store.h"
#include "router.h"
#include "routes.h"
#include "time_text.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// One instance serves all the routes below. It keeps nothing about a request between calls;
// everything that changes is in the store.
class OrderRoutes {
  public:
    explicit OrderRoutes(BackendServices& services) : store_(services.database) {}

    Reply agentOrders(const ManagerRequest&) {
        Json list = Json::array();
        for (Json& order : store_.agentOrders()) list.push_back(std::move(order));
        return Reply::ok(std::move(list));
    }

    // Answers an empty array, not null, so clients can read it like any other list.
    Reply emptyList(const ManagerRequest&) { return Reply::ok(Json::array()); }

    // PUT inquiryDuration/<id>/agent/duration {"startDate", "endDate"}.
    Reply agentDuration(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        // Both texts are required before the store is touched, so a missing or non-text date
        // answers 400 and leaves the order unchanged.
        const std::string start = requireText(body, "startDate");
        const std::string end = requireText(body, "endDate");
        // The account name becomes the actor of the logged event, where the command line uses a
        // fixed text.
        const bool found = store_.change(
            request.pathPart(1), request.session.accountName, "inquiry period",
            [&](StoredOrder& stored) {
                enterInquiryPeriod(stored.order, stored.terms, start, end, nowMs());
                // The fee text is read only after enterInquiryPeriod has run, so the logged detail
                // shows the order as changed.
                return start + " - " + end + ", fee " + stored.order["duration"]["feeText"].get<std::string>();
            });
        if (!found) throw ApiError(404, order_messages::kOrderNotFound);
        Reply reply = Reply::ok();
        reply.message = std::string(order_messages::kPeriodAdded);
        return reply;
    }

    // POST agent/trackedBack/<id> {"expressNumber"}.
    Reply trackedBack(const ManagerRequest& request) {
        // Checked ahead of the change, with its own message for an empty number.
        const std::string number = requireFilledText(request.jsonBody(), "expressNumber",
                                                     order_messages::kEmptyExpressNumber);
        const bool found = store_.change(request.pathPart(1), request.session.accountName,
                                         "express number", [&](StoredOrder& stored) {
                                             enterReturnExpressNumber(stored.order, number);
                                             return number;
                                         });
        if (!found) throw ApiError(404, order_messages::kOrderNotFound);
        Reply reply = Reply::ok();
        reply.message = std::string(order_messages::kExpressNumberAdded);
        return reply;
    }

  private:
    OrderStore store_;
};

}  // namespace

void addOrderRoutes(Router& router, BackendServices& services) {
    // Each registered handler holds a copy of this shared pointer, so the object lives on after
    // this function returns, for as long as a handler exists.
    const auto routes = std::make_shared<OrderRoutes>(services);
    using Handler = Reply (OrderRoutes::*)(const ManagerRequest&);
    const auto route = [&](Method method, const std::string& pattern, Handler handler) {
        // The member pointer and the shared pointer are captured by value because the handler runs
        // long after this call; only the registration itself uses the outer references.
        router.managerRoute(method, pattern, [routes, handler](const ManagerRequest& request) {
            return ((*routes).*handler)(request);
        });
    };
    // Ids are used verbatim: one path segment each.
    const std::string id = "([^/]+)";
    route(Method::Get, "order/agent/", &OrderRoutes::agentOrders);
    route(Method::Get, "order/inquiry/", &OrderRoutes::emptyList);
    route(Method::Get, "order/consult/", &OrderRoutes::emptyList);
    // The bracketed group is what pathPart(1) returns: for
    // /manager/inquiryDuration/abc/agent/duration it is "abc". It cannot contain a slash, so an id
    // never spans segments.
    route(Method::Put, "inquiryDuration/" + id + "/agent/duration", &OrderRoutes::agentDuration);
    route(Method::Post, "agent/trackedBack/" + id, &OrderRoutes::trackedBack);
}

}  // namespace agent_backend
