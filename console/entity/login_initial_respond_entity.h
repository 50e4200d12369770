// The answer to a sign-in of an account that must replace its initial
// password first: the activation id. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct LoginInitialRespondEntity {
    AGENT_ENTITY(LoginInitialRespondEntity);

    Required<QString> rayId;
    Required<bool> changePasswordNeeded;

    static constexpr auto fields = std::tuple{
        field("rayId", &LoginInitialRespondEntity::rayId),
        field("changePasswordNeeded", &LoginInitialRespondEntity::changePasswordNeeded),
    };
};

}  // namespace agent
