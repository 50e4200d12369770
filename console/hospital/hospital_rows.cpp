/*
 * Joins name and areaName, which the caller must know are set.
 */
#include "hospital/hospital_rows.h"

namespace agent {

QString hospitalTitle(const HospitalResponseEntity& hospital) {
    return *hospital.name + QLatin1Char('(') + *hospital.areaName + QLatin1Char(')');
}

}  // namespace agent
