// The answer to pairing: whether the back end accepted the agreed key, and
// its decryption of the console's random text. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct LoginPairRespondEntity {
    AGENT_ENTITY(LoginPairRespondEntity);

    Required<bool> validate;
    Required<QString> origin;

    static constexpr auto fields = std::tuple{
        field("validate", &LoginPairRespondEntity::validate),
        field("origin", &LoginPairRespondEntity::origin),
    };
};

}  // namespace agent
