// The one list of entity types that JsonConvert can build by name, in
// registration order. Listing them here (rather than registering from each
// header) survives static linking, which drops unreferenced registrations.
// A new entity adds its header and its line at its place in the documented
// order of type names; the registry refuses a list in which an entity holds
// one that is missing.
#include "entity/agent_goods_respond_entity.h"
#include "entity/agent_order_respond_entity.h"
#include "entity/agent_order_respond_v2_entity.h"
#include "entity/append_registration_goods_respond_entity.h"
#include "entity/consult_goods_respond_entity.h"
#include "entity/consult_order_respond_entity.h"
#include "entity/department_respond_doctors.h"
#include "entity/department_respond_entity.h"
#include "entity/doctor_respond_entity.h"
#include "entity/hospital_response_entity.h"
#include "entity/id_wrapper_entity.h"
#include "entity/inquiry_all_doctors_respond_entity.h"
#include "entity/inquiry_duration_plan_respond_entity.h"
#include "entity/inquiry_duration_service_respond_entity.h"
#include "entity/inquiry_duration_service_respond_plan.h"
#include "entity/inquiry_duration_service_respond_type.h"
#include "entity/inquiry_order_respond_entity.h"
#include "entity/json_convert_class_collection.h"
#include "entity/logcat_respond_entity.h"
#include "entity/login_initial_respond_entity.h"
#include "entity/login_pair_respond_entity.h"
#include "entity/login_respond_entity.h"
#include "entity/notice_info_respond_entity.h"
#include "entity/order_close_respond_entity.h"
#include "entity/province_and_city_respond_cities.h"
#include "entity/province_and_city_respond_entity.h"
#include "entity/secret_respond_entity.h"
#include "entity/upload_respond_entity.h"
#include "json/json_convert.h"

namespace agent {

std::vector<EntityType> registeredEntityTypes() {
    return {
        entityType<AgentGoodsRespondEntity>(),
        entityType<AgentOrderRespondEntity>(),
        entityType<AgentOrderRespondBasicOrderInfo>(),
        entityType<AgentOrderRespondRegistrationOrderInfo>(),
        entityType<AgentOrderRespondV2Entity>(),
        entityType<AgentOrderRespondV2BasicPaymentState>(),
        entityType<AgentOrderRespondV2RegistrationPaymentState>(),
        entityType<AgentOrderRespondV2OutpatientExpensesPaymentState>(),
        entityType<AgentOrderRespondV2RemoteServicePaymentState>(),
        entityType<AgentOrderRespondV2InquiryPaymentState>(),
        entityType<AgentOrderRespondV2BasicOrderInfo>(),
        entityType<AgentOrderRespondV2RegistrationOrderInfo>(),
        entityType<AgentOrderRespondV2AppendRegisteredOrderInfo>(),
        entityType<AgentOrderRespondV2RemoteServiceOrderInfo>(),
        entityType<AgentOrderRespondV2Resources>(),
        entityType<AgentOrderRespondV2Duration>(),
        entityType<AgentOrderRespondV2DurationPlan>(),
        entityType<AgentOrderRespondV2DurationType>(),
        entityType<AgentOrderRespondV2TrackBack>(),
        entityType<AppendRegistrationGoodsRespondEntity>(),
        entityType<ConsultGoodsRespondEntity>(),
        entityType<ConsultOrderRespondEntity>(),
        entityType<ConsultOrderRespondOrderInfo>(),
        entityType<ConsultOrderRespondOrderInfoPaymentState>(),
        entityType<DepartmentRespondEntity>(),
        entityType<DepartmentRespondDoctors>(),
        entityType<DoctorRespondEntity>(),
        entityType<HospitalResponseEntity>(),
        entityType<IdWrapperEntity>(),
        entityType<InquiryAllDoctorsRespondEntity>(),
        entityType<InquiryDurationPlanRespondEntity>(),
        entityType<InquiryDurationServiceRespondEntity>(),
        entityType<InquiryDurationServiceRespondPlan>(),
        entityType<InquiryDurationServiceRespondType>(),
        entityType<InquiryOrderRespondEntity>(),
        entityType<InquiryConsultationInfo>(),
        entityType<InquiryConsultationResultInfo>(),
        entityType<InquiryOrderRespondRemoteServiceOrderInfo>(),
        entityType<InquiryOrderRespondDuration>(),
        entityType<InquiryOrderRespondDurationPlan>(),
        entityType<InquiryOrderRespondDurationType>(),
        entityType<InquiryOrderRespondBasicPaymentState>(),
        entityType<InquiryOrderRespondRegistrationPaymentState>(),
        entityType<InquiryOrderRespondOutpatientExpensesPaymentState>(),
        entityType<InquiryOrderRespondRemoteServicePaymentState>(),
        entityType<InquiryOrderRespondInquiryPaymentState>(),
        entityType<InquiryOrderRespondBasicOrderInfo>(),
        entityType<InquiryOrderRespondRegistrationOrderInfo>(),
        entityType<InquiryOrderRespondAppendRegisteredOrderInfo>(),
        entityType<LogcatRespondEntity>(),
        entityType<LoginInitialRespondEntity>(),
        entityType<LoginPairRespondEntity>(),
        entityType<LoginRespondEntity>(),
        entityType<NoticeInfoRespondEntity>(),
        entityType<OrderCloseRespondEntity>(),
        entityType<ProvinceAndCityRespondEntity>(),
        entityType<ProvinceAndCityRespondCities>(),
        entityType<SecretRespondEntity>(),
        entityType<UploadRespondEntity>(),
    };
}

const JsonConvertClassCollection& entityRegistry() {
    static const JsonConvertClassCollection registry(registeredEntityTypes());
    return registry;
}

const JsonConvert& jsonConvert() {
    static const JsonConvert instance(entityRegistry());
    return instance;
}

}  // namespace agent
