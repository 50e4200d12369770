// The order lists and the staff's actions on agency and inquiry orders.
// Answers are plain: the order operations use no secure envelope.
#include <httplib.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "features/hospital/hospital_store.h"
#include "features/order/consult_order_store.h"
#include "features/order/inquiry_workflow.h"
#include "features/order/order_messages.h"
#include "features/order/order_store.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/request_fields.h"
#include "http/router.h"
#include "http/routes.h"
#include "support/fee_text.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// Handlers of the order lists and of the staff's changes. A change reads its fields from the body
// first, then hands a callback to an OrderStore, which loads the order, runs the callback and
// saves the record under one lock. The text the callback returns becomes the detail of the order's
// event, logged under the account name of the session.
class OrderRoutes {
  public:
    explicit OrderRoutes(BackendServices& services)
        : services_(services),
          store_(services.database),
          inquiries_(services.database, OrderKind::Inquiry),
          consults_(services.database) {}

    // The lists are the longest answers: their records are sent as stored.
    Reply agentOrders(const ManagerRequest&) {
        // appendListText adds to the end of `out` and keeps what is already there, so text written
        // before the list survives.
        return Reply::okText([this](std::string& out) { store_.appendListText(out); });
    }

    Reply inquiryOrders(const ManagerRequest&) {
        return Reply::okText([this](std::string& out) { inquiries_.appendListText(out); });
    }

    // Unlike the two lists above, this one is built as JSON values and not from stored text,
    // because the consultation store is asked for its orders as of a given day.
    Reply consultOrders(const ManagerRequest&) {
        Json list = Json::array();
        // Ten characters are the length of a yyyy-MM-dd date, so the time of day is cut off the
        // local time before it is passed on.
        for (Json& order : consults_.orders(formatLocalTime(nowMs()).substr(0, 10)))
            list.push_back(std::move(order));
        return Reply::ok(std::move(list));
    }

    // PUT inquiryDuration/<id>/inquiry/duration {"startDate", "endDate"}.
    Reply inquiryDuration(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string start = requireText(body, "startDate");
        const std::string end = requireText(body, "endDate");
        // The callback works on a copy parsed from the row. If the workflow throws, the store
        // never reaches its UPDATE or the event, so a refused period leaves the record as it was.
        changeInquiry(request, request.pathPart(1), "inquiry period", [&](StoredOrder& stored) {
            enterInquiryOrderPeriod(stored.order, stored.terms, start, end, nowMs());
            // The fee text is read back from the order, so this must follow the workflow call
            // above that enters the period. The event then shows the fee that belongs to these two
            // times.
            return start + " - " + end + ", fee " +
                   stored.order["duration"]["feeText"].get<std::string>();
        });
        return done(order_messages::kPeriodAdded);
    }

    // PUT inquiry/consultationContent {"content", "flowId"}: the order then
    // waits for the patient.
    Reply question(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        std::string content = requireText(body, "content");
        // The setting is read before the store takes its lock, and the callback uses this one
        // value.
        const bool remote = services_.settings.inquiryRemoteService;
        // The order's id comes from the body as flowId here, while the period routes take it from
        // the path.
        changeInquiry(request, requireId(body, "flowId"), "question", [&](StoredOrder& stored) {
            commitQuestion(stored.order, content, remote, nowMs());
            // The whole question is returned, so the event log keeps the wording of each one
            // submitted even after the record changes.
            return content;
        });
        return done(order_messages::kQuestionAdded);
    }

    // PUT inquiry/consultationResult {"content", "flowId"}: completes the order.
    Reply result(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        std::string content = requireText(body, "content");
        changeInquiry(request, requireId(body, "flowId"), "result", [&](StoredOrder& stored) {
            enterConsultationResult(stored.order, content, nowMs());
            return content;
        });
        return done(order_messages::kResultAdded);
    }

    // POST inquiry/allDoctor {"flowId"}: the doctors of the order's hospital
    // (every hospital's when it is not in the catalogue).
    Reply recommendableDoctors(const ManagerRequest& request) {
        // A plain read without the write lock is enough, since nothing is saved here.
        const auto stored = inquiries_.find(requireId(request.jsonBody(), "flowId"));
        if (!stored) throw ApiError(404, order_messages::kOrderNotFound);
        const std::string hospitalName = stored->order["basicOrderInfo"].value("hospitalName", "");
        HospitalStore hospitals(services_.database);
        const std::vector<Hospital> all = hospitals.list();
        // The order is matched to the catalogue by hospital name, not by id. A hospital that was
        // renamed since counts as unknown, and then the filter below lets every hospital through.
        const bool known = std::any_of(all.begin(), all.end(), [&](const Hospital& h) {
            return h.fields.name == hospitalName;
        });
        Json list = Json::array();
        for (const Hospital& hospital : all) {
            // Hospitals that share the order's name all pass. With hospitals A, B and A and an
            // order for A, the first and third are listed; with an order for C, all three are.
            if (known && hospital.fields.name != hospitalName) continue;
            const auto departments = hospitals.departments(hospital.id);
            // A hospital without a department result is passed over, so that it does not fail the
            // whole answer.
            if (!departments) continue;
            for (const Department& department : *departments) {
                for (const Doctor& doctor : department.doctors) {
                    list.push_back(Json{{"id", doctor.id},
                                        {"name", doctor.name},
                                        {"fee", doctor.fee},
                                        {"feeText", feeText(doctor.fee)},
                                        {"departmentName", department.name},
                                        {"departmentId", department.id},
                                        {"hospitalName", hospital.fields.name},
                                        {"hospitalArea", hospital.fields.areaName},
                                        {"hospitalId", hospital.id}});
                }
            }
        }
        return Reply::ok(std::move(list));
    }

    // PUT inquiryDuration/<id>/agent/duration {"startDate", "endDate"}.
    Reply agentDuration(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string start = requireText(body, "startDate");
        const std::string end = requireText(body, "endDate");
        // Agency orders live in store_, which changeInquiry does not reach, so this handler and
        // trackedBack check for a missing order themselves.
        const bool found =
            store_.change(request.pathPart(1), request.session.accountName, "inquiry period",
                          [&](StoredOrder& stored) {
                              enterInquiryPeriod(stored.order, stored.terms, start, end, nowMs());
                              return start + " - " + end + ", fee " +
                                     stored.order["duration"]["feeText"].get<std::string>();
                          });
        if (!found) throw ApiError(404, order_messages::kOrderNotFound);
        return done(order_messages::kPeriodAdded);
    }

    // POST agent/trackedBack/<id> {"expressNumber"}.
    Reply trackedBack(const ManagerRequest& request) {
        // An empty number is refused here with its own message; whatever else
        // enterReturnExpressNumber refuses is decided against the order, inside the store's lock.
        std::string number = requireFilledText(request.jsonBody(), "expressNumber",
                                               order_messages::kEmptyExpressNumber);
        const bool found = store_.change(request.pathPart(1), request.session.accountName,
                                         "express number", [&](StoredOrder& stored) {
                                             enterReturnExpressNumber(stored.order, number);
                                             return number;
                                         });
        if (!found) throw ApiError(404, order_messages::kOrderNotFound);
        return done(order_messages::kExpressNumberAdded);
    }

  private:
    // Turns the store's false, which means that no row has the id, into a 404. A refusal by the
    // workflow is thrown from `change` instead and does not pass through this test.
    void changeInquiry(const ManagerRequest& request, const std::string& id, const char* action,
                       const std::function<std::string(StoredOrder&)>& change) {
        if (!inquiries_.change(id, request.session.accountName, action, change))
            throw ApiError(404, order_messages::kOrderNotFound);
    }

    // Builds an answer that carries only a message. The view is copied into the reply, which
    // therefore does not depend on the caller's text.
    static Reply done(std::string_view message) {
        Reply reply = Reply::ok();
        reply.message = std::string(message);
        return reply;
    }

    // Held by reference, so the services must outlive the router that keeps these handlers.
    BackendServices& services_;
    // The stores are members and not made per request because an OrderStore remembers the size of
    // its last list, which saves reallocations on the next one.
    OrderStore store_;
    OrderStore inquiries_;
    ConsultOrderStore consults_;
};

}  // namespace

void addOrderRoutes(Router& router, BackendServices& services) {
    // One OrderRoutes object serves all the routes below, so its stores are shared by every
    // request. The shared pointer is handed to the binding, which the handlers are registered
    // through.
    auto routes = router.bind(std::make_shared<OrderRoutes>(services));
    // Registers through routes.manager in every case, which is why each handler takes a
    // ManagerRequest and can rely on its session for the actor's name.
    const auto route = [&](Method method, const std::string& pattern,
                           BoundRoutes<OrderRoutes>::Handler handler) {
        routes.manager(method, pattern, handler);
    };
    // Each pattern below holds this at most once, and the handlers read the matched id back as
    // pathPart(1). Another group placed before it would shift that number.
    const std::string& id = kIdPattern;
    route(Method::Get, "order/agent/", &OrderRoutes::agentOrders);
    route(Method::Get, "order/inquiry/", &OrderRoutes::inquiryOrders);
    route(Method::Get, "order/consult/", &OrderRoutes::consultOrders);
    route(Method::Put, "inquiryDuration/" + id + "/inquiry/duration",
          &OrderRoutes::inquiryDuration);
    route(Method::Put, "inquiry/consultationContent", &OrderRoutes::question);
    route(Method::Put, "inquiry/consultationResult", &OrderRoutes::result);
    route(Method::Post, "inquiry/allDoctor", &OrderRoutes::recommendableDoctors);
    // Differs from the inquiry period route only in its ending, and that ending decides which
    // table the id is looked up in.
    route(Method::Put, "inquiryDuration/" + id + "/agent/duration", &OrderRoutes::agentDuration);
    route(Method::Post, "agent/trackedBack/" + id, &OrderRoutes::trackedBack);
}

}  // namespace agent_backend
