// The answer to a sign-in that may proceed: the session's token and what the
// key agreement and pairing need. Every field is required.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct LoginRespondEntity {
    AGENT_ENTITY(LoginRespondEntity);

    Required<QString> token;
    Required<bool> changePasswordNeeded;
    Required<QString> permission;
    // The back end's challenge, encrypted with the agreed key.
    Required<QString> diff;
    // The back end's public key for the key agreement.
    Required<QString> accessKey;

    static constexpr auto fields = std::tuple{
        field("token", &LoginRespondEntity::token),
        field("changePasswordNeeded", &LoginRespondEntity::changePasswordNeeded),
        field("permission", &LoginRespondEntity::permission),
        field("diff", &LoginRespondEntity::diff),
        field("accessKey", &LoginRespondEntity::accessKey),
    };
};

}  // namespace agent
