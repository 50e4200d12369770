/*
 * Works out the inquiry-duration terms for a new order of either kind. Both public functions walk
 * the catalogue and stop at the first enabled service of their type, 1 for agency and 2 for
 * inquiry orders, or else fill in standard fields. Either way termsOf makes the result, so
 * catalogue and standard terms have the same shape.
 */
#include "features/order/order_service_terms.h"

#include "features/goods/goods_store.h"

namespace agent_backend {
namespace {

InquiryServiceTerms termsOf(const InquiryDurationFields& fields) {
    InquiryServiceTerms terms;
    terms.name = fields.name;
    terms.hourFee = fields.hourFee;
    terms.hourStart = fields.hourStart;
    terms.step1Fee = fields.step1AppendFee;
    terms.step2Fee = fields.step2AppendFee;
    terms.step3Fee = fields.step3AppendFee;
    terms.plan = fields.plan;
    // An unknown plan code is still copied, but its description keeps its default; the type name
    // below works the same way.
    if (const auto plan = chargingPlan(fields.plan)) terms.planDescription = plan->description;
    terms.type = fields.type;
    if (const auto type = inquiryDurationType(fields.type)) terms.typeName = type->name;
    return terms;
}

}  // namespace

InquiryServiceTerms inquiryOrderTerms(Database& database) {
    GoodsStore goods(database);
    for (const InquiryDurationService& service : goods.inquiryDurationServices()) {
        if (service.enabled && service.fields.type == 2) return termsOf(service.fields);
    }
    // Reached only when no enabled service has type 2. Plan and type are set as codes, and termsOf
    // looks up their texts.
    InquiryDurationFields standard;
    standard.name = "问诊时长（标准）";
    standard.hourFee = 15000;
    standard.hourStart = 0;
    standard.step1AppendFee = 5000;
    standard.step2AppendFee = 8000;
    standard.step3AppendFee = 12000;
    standard.plan = 2;
    standard.type = 2;
    return termsOf(standard);
}

InquiryServiceTerms agencyInquiryTerms(Database& database) {
    GoodsStore goods(database);
    for (const InquiryDurationService& service : goods.inquiryDurationServices()) {
        if (service.enabled && service.fields.type == 1) return termsOf(service.fields);
    }
    // These figures are separate from the inquiry ones above: hourStart is 1 here and 0 there, and
    // the plan differs.
    InquiryDurationFields standard;
    standard.name = "代办问诊时长（标准）";
    standard.hourFee = 10000;
    standard.hourStart = 1;
    standard.step1AppendFee = 3000;
    standard.step2AppendFee = 5000;
    standard.step3AppendFee = 8000;
    standard.plan = 1;
    standard.type = 1;
    return termsOf(standard);
}

}  // namespace agent_backend
