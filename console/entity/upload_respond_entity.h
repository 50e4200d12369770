// The back end's answer for one uploaded picture.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

struct UploadRespondEntity {
    AGENT_ENTITY(UploadRespondEntity);

    Required<QString> eTag;
    Required<QString> fileName;
    Required<bool> success;

    static constexpr auto fields = std::tuple{
        field("eTag", &UploadRespondEntity::eTag),
        field("fileName", &UploadRespondEntity::fileName),
        field("success", &UploadRespondEntity::success),
    };

    // The entity as compact JSON text. Throws DecodeError while a field is unset.
    QString toString() const { return toQString(dumpJson(toJson())); }
};

}  // namespace agent
