// A doctor on its own, with the fields of a doctor inside a department.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct DoctorRespondEntity {
    AGENT_ENTITY(DoctorRespondEntity);

    Required<QString> id;
    Required<QString> name;
    Required<qint64> fee;
    Required<QString> feeText;

    static constexpr auto fields = std::tuple{
        field("id", &DoctorRespondEntity::id),
        field("name", &DoctorRespondEntity::name),
        field("fee", &DoctorRespondEntity::fee),
        field("feeText", &DoctorRespondEntity::feeText),
    };
};

}  // namespace agent
