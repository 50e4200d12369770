// The signed, encrypted envelope that a secured operation's result arrives in.
// All fields are required: an envelope missing one cannot be verified.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct SecretRespondEntity {
    AGENT_ENTITY(SecretRespondEntity);

    Required<QString> data;
    Required<QString> signature;
    Required<QString> signWrap;
    Required<qint64> timestamp;

    static constexpr auto fields = std::tuple{
        field("data", &SecretRespondEntity::data),
        field("signature", &SecretRespondEntity::signature),
        field("signWrap", &SecretRespondEntity::signWrap),
        field("timestamp", &SecretRespondEntity::timestamp),
    };
};

}  // namespace agent
