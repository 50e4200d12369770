// The seam of the conversion tests. Built as they are, they read entities and
// values from parsed JSON values; built with AGENT_READ_THROUGH_FAST_PATH,
// every value goes as text through the fast parser and is read by the fast
// readers instead, so that both paths pass the same cases.
#pragma once

#include <memory>
#include <optional>

#include "entity/json_convert_class_collection.h"
#include "json/entity_json.h"
#include "json/fast_entity_json.h"
#include "json/fast_json.h"
#include "json/json_convert.h"

namespace conversion_seam {

using agent::Json;

// The value's fast form; none for a value that no JSON text can carry (a
// NaN built in code), which only the JSON value path can ever meet.
inline std::shared_ptr<const agent::FastJsonDocument> fastForm(const Json& value) {
    const std::string text = agent::dumpJson(value);
    auto document = agent::FastJsonDocument::parse(text);
    if (!document || document->root().toJson() != value) return nullptr;
    return document;
}

#ifdef AGENT_READ_THROUGH_FAST_PATH
inline constexpr bool kFastPath = true;
#else
inline constexpr bool kFastPath = false;
#endif

struct Converter {
    template <class T>
    std::optional<T> convert(const Json& value, agent::JsonOrigin origin = {}) const {
        if constexpr (kFastPath) {
            if (const auto document = fastForm(value))
                return agent::convertView<T>(document->root(), origin);
        }
        return agent::jsonConvert().convert<T>(value, origin);
    }
    template <class T>
    std::optional<T> asT(const Json& value) const {
        return agent::jsonConvert().asT<T>(value);
    }
    const agent::JsonConvertClassCollection& classCollection() const {
        return agent::entityRegistry();
    }
};

inline const Converter& jsonConvert() {
    static const Converter converter;
    return converter;
}

template <class Entity>
Entity readAs(const Json& value) {
    if constexpr (kFastPath) {
        if (const auto document = fastForm(value))
            return agent::readEntityView<Entity>(document->root());
    }
    return Entity::fromJson(value);
}

template <class T>
QList<T> listAs(const Json& value) {
    if constexpr (kFastPath) {
        if (const auto document = fastForm(value))
            return agent::convertListView<T>(document->root());
    }
    return agent::convertList<T>(value);
}

}  // namespace conversion_seam
