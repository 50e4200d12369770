// What the hospital pages show of a hospital.
#pragma once

#include <QString>

#include "entity/hospital_response_entity.h"

namespace agent {

// name(areaName), nothing between the parts: "仁和医院(主院区)".
QString hospitalTitle(const HospitalResponseEntity& hospital);

}  // namespace agent
