// One doctor inside a department record. The fee is in hundredths of a yuan;
// feeText is the same fee as the back end formats it for display.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct DepartmentRespondDoctors {
    AGENT_ENTITY(DepartmentRespondDoctors);

    Required<QString> id;
    Required<QString> name;
    Required<qint64> fee;
    Required<QString> feeText;

    static constexpr auto fields = std::tuple{
        field("id", &DepartmentRespondDoctors::id),
        field("name", &DepartmentRespondDoctors::name),
        field("fee", &DepartmentRespondDoctors::fee),
        field("feeText", &DepartmentRespondDoctors::feeText),
    };
};

}  // namespace agent
