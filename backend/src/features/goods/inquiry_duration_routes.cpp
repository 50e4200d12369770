// Inquiry-duration services and the charging plans they refer to. The plan
// list is sealed; the services travel plainly. Edit, delete and switch paths
// end with the id and a "/".
#include <httplib.h>

#include <memory>

#include "features/goods/catalogue_routes.h"
#include "features/goods/goods_messages.h"
#include "features/goods/goods_store.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "support/fee_text.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// Upper bound for hourStart. It lies far inside the range of int, so requireServiceFields can
// narrow the checked 64-bit value without losing digits.
constexpr std::int64_t kMaxHourStart = 10000;

Json toJson(const ChargingPlan& plan) {
    Json json = Json::object();
    json["index"] = plan.index;
    json["planDescription"] = plan.description;
    return json;
}

// Each fee goes out twice, as the raw number of hundredths of a yuan and as display text from
// feeText, so a client need not format money. The name is answered as "goodsName", although
// requireServiceFields reads it from "name".
Json toJson(const InquiryDurationService& service) {
    const InquiryDurationFields& f = service.fields;
    Json json = Json::object();
    json["id"] = service.id;
    json["hourFee"] = f.hourFee;
    json["hourFeeText"] = feeText(f.hourFee);
    json["hourStart"] = f.hourStart;
    json["step1AppendFee"] = f.step1AppendFee;
    json["step1AppendFeeText"] = feeText(f.step1AppendFee);
    json["step2AppendFee"] = f.step2AppendFee;
    json["step2AppendFeeText"] = feeText(f.step2AppendFee);
    json["step3AppendFee"] = f.step3AppendFee;
    json["step3AppendFeeText"] = feeText(f.step3AppendFee);
    json["enable"] = service.enabled;
    json["goodsName"] = f.name;
    // A plan withdrawn after the service was saved still shows its number.
    const std::optional<ChargingPlan> plan = chargingPlan(f.plan);
    // If f.plan is 7 and no plan 7 is listed, the answer holds index 7 with the unknown-plan text
    // as its description, so the object keeps the same two keys either way.
    json["plan"] = toJson(plan ? *plan : ChargingPlan{f.plan, messages::kUnknownPlan});
    const std::optional<InquiryDurationType> type = inquiryDurationType(f.type);
    Json typeJson = Json::object();
    typeJson["value"] = f.type;
    // A code without a listed type is answered with an empty name, while "value" still carries the
    // stored number.
    typeJson["name"] = type ? type->name : std::string_view();
    json["type"] = std::move(typeJson);
    return json;
}

// A stage fee may be 0, which means the lower bound is part of the rule, and it shares the upper
// bound kMaxFee. The three step fees share one refusal message, whichever of them is wrong.
std::int64_t requireStageFee(const Json& body, const char* key) {
    return requireWholeNumber(body, key, 0, kMaxFee, messages::kBadStageFee);
}

// Create and edit both use this reader, so they accept the same bodies. The checks run in the
// order written: a body with a bad hourFee and an empty name is answered for the fee.
InquiryDurationFields requireServiceFields(const Json& body) {
    InquiryDurationFields f;
    f.hourFee = requireFee(body, "hourFee", messages::kBadHourFee);
    f.hourStart = static_cast<int>(
        requireWholeNumber(body, "hourStart", 0, kMaxHourStart, messages::kBadHourStart));
    f.step1AppendFee = requireStageFee(body, "step1AppendFee");
    f.step2AppendFee = requireStageFee(body, "step2AppendFee");
    f.step3AppendFee = requireStageFee(body, "step3AppendFee");
    f.name = requireFilledText(body, "name", messages::kEmptyGoodsName);
    refuseLongerThan(f.name, messages::kGoodsNameChars, messages::kLongGoodsName);
    f.plan =
        static_cast<int>(requireWholeNumber(body, "plan", 1, 1'000'000, messages::kUnknownPlan));
    // The range check above only keeps the number small enough for an int; this lookup decides
    // whether the plan exists. Both refuse with the same message, so a client cannot tell 0 from
    // an unlisted 900000.
    if (!chargingPlan(f.plan)) throw ApiError(400, messages::kUnknownPlan);
    // The bounds match the two inquiry-duration type codes, 1 and 2. A new type needs this upper
    // bound raised as well as an entry behind inquiryDurationType.
    f.type = static_cast<int>(requireWholeNumber(body, "type", 1, 2, messages::kUnknownGoodsType));
    return f;
}

// The base class is given the store's find, update, enable and remove methods, the JSON writer and
// the body reader, and supplies edit, switchOn, switchOff and remove from them. What is written
// here is only what does not start from an id in the path. toJson is overloaded, and the type of
// the base's parameter picks the service version.
class InquiryDurationRoutes : public RowsByPathId<InquiryDurationService, InquiryDurationFields> {
  public:
    explicit InquiryDurationRoutes(BackendServices& services)
        : RowsByPathId(
              services.database,
              {&GoodsStore::findInquiryDurationService, &GoodsStore::updateInquiryDurationService,
               &GoodsStore::setInquiryDurationServiceEnabled,
               &GoodsStore::removeInquiryDurationService, &toJson},
              &requireServiceFields) {}

    Reply plans(const ManagerRequest&) {
        Json result = Json::array();
        for (const ChargingPlan& plan : chargingPlans()) result.push_back(toJson(plan));
        return Reply::ok(std::move(result));
    }

    Reply list(const ManagerRequest&) {
        Json result = Json::array();
        for (const InquiryDurationService& service : rows_.store().inquiryDurationServices())
            result.push_back(toJson(service));
        return Reply::ok(std::move(result));
    }

    // The enabled argument is left at its default of false, so a new service is off sale until the
    // "/on" path is called. The answer is built from the row the store returns, which includes its
    // id.
    Reply create(const ManagerRequest& request) {
        return Reply::ok(toJson(
            rows_.store().addInquiryDurationService(requireServiceFields(request.jsonBody()))));
    }
};

}  // namespace

// One shared routes object serves all the paths below. Only the plan list goes through secured,
// which seals its answer; the others use manager. The switch paths put "/on" or "/off" after the
// id, with no closing slash.
void addInquiryDurationRoutes(Router& router, BackendServices& services) {
    auto routes = router.bind(std::make_shared<InquiryDurationRoutes>(services));
    const std::string path = "inquiryDuration/";
    routes.secured(Method::Get, path + "plan", Router::Sealed::Answer,
                   &InquiryDurationRoutes::plans);
    routes.manager(Method::Get, path, &InquiryDurationRoutes::list);
    routes.manager(Method::Put, path, &InquiryDurationRoutes::create);
    routes.manager(Method::Post, path + kIdPattern + "/", &InquiryDurationRoutes::edit);
    routes.manager(Method::Post, path + kIdPattern + "/on", &InquiryDurationRoutes::switchOn);
    routes.manager(Method::Post, path + kIdPattern + "/off", &InquiryDurationRoutes::switchOff);
    routes.manager(Method::Delete, path + kIdPattern + "/", &InquiryDurationRoutes::remove);
}

}  // namespace agent_backend
