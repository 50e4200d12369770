// One hospital as the back end lists it. The back end always sends every
// field; the geographic area is written by create and edit but never read.
#pragma once

#include <QMetaType>
#include <QString>

#include "json/entity_json.h"

namespace agent {

struct HospitalResponseEntity {
    AGENT_ENTITY(HospitalResponseEntity);

    Required<QString> id;
    Required<QString> name;
    Required<QString> areaName;
    Required<QString> address;
    Required<QString> introduction;
    // A full picture address, or a stored picture name for GlobalConfig::imageUri.
    Required<QString> cover;

    static constexpr auto fields = std::tuple{
        field("id", &HospitalResponseEntity::id),
        field("name", &HospitalResponseEntity::name),
        field("areaName", &HospitalResponseEntity::areaName),
        field("address", &HospitalResponseEntity::address),
        field("introduction", &HospitalResponseEntity::introduction),
        field("cover", &HospitalResponseEntity::cover),
    };
};

}  // namespace agent

// The argument of the "/hospital" route travels in a QVariant.
Q_DECLARE_METATYPE(agent::HospitalResponseEntity)
