// One department of a hospital with its doctors, in the order sent.
#pragma once

#include <QList>
#include <QString>

#include "entity/department_respond_doctors.h"
#include "json/entity_json.h"

namespace agent {

struct DepartmentRespondEntity {
    AGENT_ENTITY(DepartmentRespondEntity);

    Required<QString> id;
    Required<QString> name;
    Required<QList<DepartmentRespondDoctors>> doctors;

    static constexpr auto fields = std::tuple{
        field("id", &DepartmentRespondEntity::id),
        field("name", &DepartmentRespondEntity::name),
        field("doctors", &DepartmentRespondEntity::doctors),
    };
};

}  // namespace agent
