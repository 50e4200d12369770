// The one list of entity types that JsonConvert can build by name, in
// registration order. Listing them here (rather than registering from each
// header) survives static linking, which drops unreferenced registrations.
// A new entity adds its header and its line at its place in the documented
// order of type names.
#include "entity/agent_goods_respond_entity.h"
#include "entity/append_registration_goods_respond_entity.h"
#include "entity/consult_goods_respond_entity.h"
#include "entity/department_respond_doctors.h"
#include "entity/department_respond_entity.h"
#include "entity/doctor_respond_entity.h"
#include "entity/hospital_response_entity.h"
#include "entity/id_wrapper_entity.h"
#include "entity/inquiry_duration_plan_respond_entity.h"
#include "entity/inquiry_duration_service_respond_entity.h"
#include "entity/inquiry_duration_service_respond_plan.h"
#include "entity/inquiry_duration_service_respond_type.h"
#include "entity/logcat_respond_entity.h"
#include "entity/login_initial_respond_entity.h"
#include "entity/login_pair_respond_entity.h"
#include "entity/login_respond_entity.h"
#include "entity/notice_info_respond_entity.h"
#include "entity/province_and_city_respond_cities.h"
#include "entity/province_and_city_respond_entity.h"
#include "entity/secret_respond_entity.h"
#include "entity/upload_respond_entity.h"
#include "json/json_convert_class_collection.h"

namespace agent {

std::vector<EntityType> registeredEntityTypes() {
    return {
        entityType<AgentGoodsRespondEntity>(),
        entityType<AppendRegistrationGoodsRespondEntity>(),
        entityType<ConsultGoodsRespondEntity>(),
        entityType<DepartmentRespondEntity>(),
        entityType<DepartmentRespondDoctors>(),
        entityType<DoctorRespondEntity>(),
        entityType<HospitalResponseEntity>(),
        entityType<IdWrapperEntity>(),
        entityType<InquiryDurationPlanRespondEntity>(),
        entityType<InquiryDurationServiceRespondEntity>(),
        entityType<InquiryDurationServiceRespondPlan>(),
        entityType<InquiryDurationServiceRespondType>(),
        entityType<LogcatRespondEntity>(),
        entityType<LoginInitialRespondEntity>(),
        entityType<LoginPairRespondEntity>(),
        entityType<LoginRespondEntity>(),
        entityType<NoticeInfoRespondEntity>(),
        entityType<ProvinceAndCityRespondEntity>(),
        entityType<ProvinceAndCityRespondCities>(),
        entityType<SecretRespondEntity>(),
        entityType<UploadRespondEntity>(),
    };
}

}  // namespace agent
