// A bare identifier, as some operations answer with.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct IdWrapperEntity {
    AGENT_ENTITY(IdWrapperEntity);

    Required<QString> id;

    static constexpr auto fields = std::tuple{
        field("id", &IdWrapperEntity::id),
    };
};

}  // namespace agent
