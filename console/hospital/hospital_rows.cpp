#include "hospital/hospital_rows.h"

#include "hospital/hospital_log.h"

namespace agent {

QString hospitalTitle(const HospitalResponseEntity& hospital) {
    return *hospital.name + QLatin1Char('(') + *hospital.areaName + QLatin1Char(')');
}

bool isComplete(const HospitalResponseEntity& hospital) {
    return hospital.id.hasValue() && hospital.name.hasValue() && hospital.areaName.hasValue() &&
           hospital.address.hasValue() && hospital.introduction.hasValue() &&
           hospital.cover.hasValue();
}

QList<HospitalResponseEntity> completeHospitals(QList<HospitalResponseEntity> hospitals) {
    const auto dropped = hospitals.removeIf(
        [](const HospitalResponseEntity& hospital) { return !isComplete(hospital); });
    if (dropped > 0)
        qCCritical(lcHospital) << dropped << "hospital records without every field were left out";
    return hospitals;
}

}  // namespace agent
