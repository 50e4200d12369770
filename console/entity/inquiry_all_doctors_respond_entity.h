// A doctor that staff may recommend for an inquiry order. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

// Department and hospital are flattened into the doctor: ten doctors of one hospital carry its id,
// name and area ten times, and nothing here checks that the copies agree.
struct InquiryAllDoctorsRespondEntity {
    AGENT_ENTITY(InquiryAllDoctorsRespondEntity);
    using Self = InquiryAllDoctorsRespondEntity;
    Required<QString> id;
    Required<QString> name;
    Required<qint64> fee;
    Required<QString> feeText;
    Required<QString> departmentName;
    // Names can coincide between hospitals, so match on the ids.
    Required<QString> departmentId;
    Required<QString> hospitalName;
    Required<QString> hospitalArea;
    Required<QString> hospitalId;
    // Must stay below the members, because its initializer takes their addresses.
    static constexpr auto fields = std::tuple{
        field("id", &Self::id),
        field("name", &Self::name),
        field("fee", &Self::fee),
        field("feeText", &Self::feeText),
        field("departmentName", &Self::departmentName),
        field("departmentId", &Self::departmentId),
        field("hospitalName", &Self::hospitalName),
        field("hospitalArea", &Self::hospitalArea),
        field("hospitalId", &Self::hospitalId),
    };
};

}  // namespace agent
