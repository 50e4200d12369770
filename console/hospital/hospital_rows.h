// What the hospital pages show of a hospital.
#pragma once

#include <QList>
#include <QString>

#include "entity/hospital_response_entity.h"

namespace agent {

// name(areaName), nothing between the parts: "仁和医院(主院区)".
QString hospitalTitle(const HospitalResponseEntity& hospital);

// The records with every field set, in order; the others are left out (and
// logged), since the pages need every field of a hospital.
QList<HospitalResponseEntity> completeHospitals(QList<HospitalResponseEntity> hospitals);

bool isComplete(const HospitalResponseEntity& hospital);

}  // namespace agent
