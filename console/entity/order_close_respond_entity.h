// The answer to closing an order: a record without fields. Reading ignores
// the object's content; writing gives an empty object.
#pragma once

#include "json/entity_json.h"

namespace agent {

struct OrderCloseRespondEntity {
    AGENT_ENTITY(OrderCloseRespondEntity);
    static constexpr auto fields = std::tuple{};
};

}  // namespace agent
