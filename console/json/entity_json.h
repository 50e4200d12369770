// Generic reading and writing of entities over their field tables.
//
// An entity is a plain struct whose members carry the JSON keys as names:
//
//   struct IdWrapperEntity {
//       AGENT_ENTITY(IdWrapperEntity);
//
//       Required<QString> id;
//
//       static constexpr auto fields = std::tuple{
//           field("id", &IdWrapperEntity::id),
//       };
//   };
//
// Members are a plain value with its default (`qint64 step = 0;`, lists
// default to empty), `std::optional<T>` for "may be none" or `Required<T>`.
// T is QString, qint64, double, bool, QDateTime, Json (untyped), another
// entity, or a QList of one of these. The table lists every member in
// declaration order, which is also the key order of toJson.
#pragma once

#include <QList>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json/json.h"
#include "json/json_convert.h"
#include "json/required.h"
#include "json/type_name.h"

namespace agent {

template <class Entity, class Member>
struct Field {
    std::string_view key;
    Member Entity::*member;
    // A list field whose value is no list, or holds an element that does not
    // convert, keeps its default instead of making the record unreadable.
    bool forgiving = false;
};

// The key must be a literal: Required keeps a pointer to it for its errors.
template <std::size_t N, class Entity, class Member>
constexpr Field<Entity, Member> field(const char (&key)[N], Member Entity::*member) {
    return {std::string_view(key, N - 1), member};
}

// A list field that keeps its default when its value is malformed (other
// fields always do).
template <std::size_t N, class Entity, class Member>
constexpr Field<Entity, Member> forgivingField(const char (&key)[N], Member Entity::*member) {
    return {std::string_view(key, N - 1), member, true};
}

// Declares the registered name, fromJson, toJson and equality of an entity.
#define AGENT_ENTITY(Type)                                      \
    static Type fromJson(const ::agent::Json& json) {           \
        return ::agent::readEntity<Type>(json);                 \
    }                                                           \
    ::agent::Json toJson() const {                              \
        return ::agent::writeEntity(*this);                     \
    }                                                           \
    friend bool operator==(const Type&, const Type&) = default; \
    static constexpr std::string_view typeName = #Type

namespace detail {

template <class M>
struct FieldShape {
    using Value = M;
};
template <class V>
struct FieldShape<std::optional<V>> {
    using Value = V;
};
template <class V>
struct FieldShape<Required<V>> {
    using Value = V;
};

template <class T>
struct ListElement {
    static constexpr bool isList = false;
};
template <class E>
struct ListElement<QList<E>> {
    static constexpr bool isList = true;
    using Type = E;
};

[[noreturn]] void throwNotAList(JsonOrigin origin, const Json& value);
[[noreturn]] void throwBadElement(JsonOrigin origin, std::size_t index,
                                  std::string_view elementType);

template <class E>
QList<E> readList(const Json& value, JsonOrigin origin) {
    if (!value.is_array()) {
        throwNotAList(origin, value);
    }
    const auto& array = value.get_ref<const Json::array_t&>();
    QList<E> list;
    list.reserve(static_cast<qsizetype>(array.size()));
    if constexpr (std::is_same_v<E, Json>) {
        // Untyped elements are kept as they came, null included.
        list.append(QList<Json>(array.begin(), array.end()));
    } else {
        const JsonConvert& converter = jsonConvert();
        for (std::size_t i = 0; i < array.size(); ++i) {
            std::optional<E> element = converter.convert<E>(array[i], origin);
            if (!element) {
                throwBadElement(origin, i, typeNameOf<E>);
            }
            list.append(std::move(*element));
        }
    }
    return list;
}

// The value under `key`. Keys usually arrive in declaration order, so the
// entry after the previous hit is tried before searching the whole object.
inline const Json* findKey(const Json::object_t& object, std::string_view key, std::size_t& next) {
    // The underlying vector: ordered_map's operator[] takes keys, not indices.
    const auto& entries = static_cast<const Json::object_t::Container&>(object);
    if (next < entries.size() && entries[next].first == key) {
        return &entries[next++].second;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first == key) {
            next = i + 1;
            return &entries[i].second;
        }
    }
    return nullptr;
}

template <class Entity, class Member>
void readField(Entity& entity, const Field<Entity, Member>& field, const Json::object_t& object,
               std::size_t& next) {
    using Value = typename FieldShape<Member>::Value;
    Member& member = entity.*(field.member);
    if constexpr (std::is_same_v<Member, Required<Value>>) {
        member.setKey(field.key.data());
    }
    const Json* value = findKey(object, field.key, next);
    if (!value || value->is_null()) {
        return;
    }
    const JsonOrigin origin{Entity::typeName, field.key};
    if constexpr (ListElement<Value>::isList) {
        if (field.forgiving) {
            try {
                member = readList<typename ListElement<Value>::Type>(*value, origin);
            } catch (const DecodeError&) {
                // The default stays.
            }
            return;
        }
        member = readList<typename ListElement<Value>::Type>(*value, origin);
    } else {
        std::optional<Value> converted = jsonConvert().convert<Value>(*value, origin);
        if (converted) {
            member = std::move(*converted);
        }
    }
}

template <class V>
Json writeValue(const V& value) {
    if constexpr (std::is_same_v<V, QString>) {
        return toStdString(value);
    } else if constexpr (std::is_same_v<V, QDateTime>) {
        return value.isValid() ? Json(toStdString(value.toString(Qt::ISODateWithMs))) : Json();
    } else if constexpr (JsonEntity<V>) {
        return value.toJson();
    } else if constexpr (ListElement<V>::isList) {
        Json array = Json::array();
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(static_cast<std::size_t>(value.size()));
        for (const auto& element : value) {
            elements.push_back(writeValue(element));
        }
        return array;
    } else {
        static_assert(std::is_same_v<V, qint64> || std::is_same_v<V, double> ||
                          std::is_same_v<V, bool> || std::is_same_v<V, Json>,
                      "unsupported entity field type");
        return Json(value);
    }
}

template <class Entity, class Member>
Json writeField(const Entity& entity, const Field<Entity, Member>& field) {
    using Value = typename FieldShape<Member>::Value;
    const Member& member = entity.*(field.member);
    if constexpr (std::is_same_v<Member, Required<Value>>) {
        if (!member.hasValue()) {
            throw DecodeError(std::string(Entity::typeName) + "." + std::string(field.key) +
                              ": required field is unset");
        }
        return writeValue(*member);
    } else if constexpr (std::is_same_v<Member, std::optional<Value>>) {
        return member ? writeValue(*member) : Json();
    } else {
        return writeValue(member);
    }
}

template <class Entity>
constexpr bool keysAreUnique() {
    constexpr auto keys = std::apply(
        [](const auto&... fields) {
            return std::array<std::string_view, sizeof...(fields)>{fields.key...};
        },
        Entity::fields);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[i] == keys[j]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace detail

// Reads an entity from a JSON object: every field starts at its default and
// takes the converted value under its key when that is not none. Throws
// DecodeError when `json` is not an object or a list field is malformed.
template <class Entity>
Entity readEntity(const Json& json) {
    static_assert(detail::keysAreUnique<Entity>(), "an entity's field table repeats a key");
    if (!json.is_object()) {
        throw DecodeError(detail::notAnObjectMessage(Entity::typeName, json));
    }
    const auto& object = json.get_ref<const Json::object_t&>();
    Entity entity{};
    std::size_t next = 0;
    std::apply(
        [&](const auto&... fields) { (detail::readField(entity, fields, object, next), ...); },
        Entity::fields);
    return entity;
}

// Writes every field under its key, in table order. Throws DecodeError for
// an unset required field, here or in a nested entity.
template <class Entity>
Json writeEntity(const Entity& entity) {
    Json json = Json::object();
    auto& object = json.get_ref<Json::object_t&>();
    object.reserve(std::tuple_size_v<std::remove_const_t<decltype(Entity::fields)>>);
    // Keys are unique by construction, so entries are appended without the
    // object's own (linear) duplicate search.
    std::apply(
        [&](const auto&... fields) {
            (object.emplace_back(std::string(fields.key), detail::writeField(entity, fields)), ...);
        },
        Entity::fields);
    return json;
}

// Each element of a JSON list converted to T, for results that are lists.
// Absent or null gives the empty list; anything but a list, or an element
// that converts to none, throws DecodeError.
template <class T>
QList<T> convertList(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    return detail::readList<T>(value, JsonOrigin{});
}

}  // namespace agent
