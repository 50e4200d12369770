// Entities read straight from a fast-parsed document (json/fast_json.h),
// through the same field tables and with the same results as readEntity,
// convertList and JsonConvert::convert on the parsed JSON value: the common
// cases (texts, integers, booleans, records, lists) are read in place and
// every other value is handed to JsonConvert as the JSON value it would
// have been, so that one set of conversion rules serves both paths.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json/entity_json.h"
#include "json/fast_json.h"
#include "json/json_convert.h"

namespace agent {

template <class T>
std::optional<T> convertView(JsonView value, JsonOrigin origin = {});

template <class Entity>
Entity readEntityView(JsonView json);

namespace detail {

template <class E>
QList<E> readListView(JsonView value, JsonOrigin origin) {
    if (value.kind() != JsonView::Kind::Array) {
        throwNotAList(origin, value.toJson());
    }
    QList<E> list;
    std::size_t index = 0;
    value.forEachElement([&](JsonView element) {
        if constexpr (std::is_same_v<E, Json>) {
            list.append(element.toJson());
        } else {
            std::optional<E> converted = convertView<E>(element, origin);
            if (!converted) {
                throwBadElement(origin, index, typeNameOf<E>);
            }
            list.append(std::move(*converted));
        }
        ++index;
    });
    return list;
}

// Where each key of the table sits in an object: keys usually arrive in
// declaration order, so the field after the previous hit is tried first. A
// repeated key takes its last value, as in the parsed JSON value.
template <class Entity>
struct FieldSlots {
    static constexpr std::size_t kCount =
        std::tuple_size_v<std::remove_const_t<decltype(Entity::fields)>>;
    static constexpr auto kKeys = std::apply(
        [](const auto&... fields) { return std::array<std::string_view, kCount>{fields.key...}; },
        Entity::fields);

    std::array<JsonView, kCount> values{};

    explicit FieldSlots(JsonView object) {
        std::size_t next = 0;
        object.forEachMember([&](std::string_view key, JsonView value) {
            if (next < kCount && kKeys[next] == key) {
                values[next++] = value;
                return;
            }
            for (std::size_t i = 0; i < kCount; ++i) {
                if (kKeys[i] == key) {
                    values[i] = value;
                    next = i + 1;
                    return;
                }
            }
        });
    }
};

template <class Entity, class Member>
void readFieldView(Entity& entity, const Field<Entity, Member>& field, JsonView value) {
    using Value = typename FieldShape<Member>::Value;
    Member& member = entity.*(field.member);
    if constexpr (std::is_same_v<Member, Required<Value>>) {
        member.setKey(field.key.data());
    }
    if (!value.present() || value.isNull()) {
        return;
    }
    const JsonOrigin origin{Entity::typeName, field.key};
    if constexpr (ListElement<Value>::isList) {
        if (field.forgiving) {
            try {
                member = readListView<typename ListElement<Value>::Type>(value, origin);
            } catch (const DecodeError&) {
                // The default stays.
            }
            return;
        }
        member = readListView<typename ListElement<Value>::Type>(value, origin);
    } else {
        std::optional<Value> converted = convertView<Value>(value, origin);
        if (converted) {
            member = std::move(*converted);
        }
    }
}

// A value that is already of T's kind, read without its text form; none
// when the general conversion must decide.
template <class T>
std::optional<T> directValue(JsonView value) {
    using Kind = JsonView::Kind;
    const Kind kind = value.kind();
    if constexpr (std::is_same_v<T, QString>) {
        if (kind == Kind::String) return toQString(value.string());
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (kind == Kind::Integer) return value.integer();
        if (kind == Kind::Unsigned &&
            value.unsignedInteger() <=
                static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return static_cast<qint64>(value.unsignedInteger());
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Floating)
            return value.floating();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (kind == Kind::Boolean) return value.boolean();
    }
    return std::nullopt;
}

}  // namespace detail

// As jsonConvert().convert<T> on the value's parsed JSON.
template <class T>
std::optional<T> convertView(JsonView value, JsonOrigin origin) {
    if (!value.present() || value.isNull()) {
        return std::nullopt;
    }
    const JsonConvert& converter = jsonConvert();
    if constexpr (JsonEntity<T>) {
        try {
            converter.requireRegistered<T>();
            return readEntityView<T>(value);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            JsonConvert::report(typeNameOf<T>, origin, error.what());
            return std::nullopt;
        }
    } else if constexpr (std::is_same_v<T, Json>) {
        return value.toJson();
    } else {
        if (std::optional<T> direct = detail::directValue<T>(value)) {
            return direct;
        }
        if (value.kind() == JsonView::Kind::String) {
            // A text's text form is the text itself.
            const char* error = nullptr;
            std::optional<T> result =
                detail::readScalarText(value.string(), std::type_identity<T>{}, error);
            if (error) {
                JsonConvert::report(typeNameOf<T>, origin, error);
            }
            return result;
        }
        return converter.convert<T>(value.toJson(), origin);
    }
}

// As readEntity on the value's parsed JSON.
template <class Entity>
Entity readEntityView(JsonView json) {
    static_assert(detail::keysAreUnique<Entity>(), "an entity's field table repeats a key");
    if (json.kind() != JsonView::Kind::Object) {
        throw DecodeError(detail::notAnObjectMessage(Entity::typeName, json.toJson()));
    }
    const detail::FieldSlots<Entity> found(json);
    Entity entity{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (detail::readFieldView(entity, std::get<I>(Entity::fields), found.values[I]), ...);
    }
    (std::make_index_sequence<detail::FieldSlots<Entity>::kCount>{});
    return entity;
}

// As convertList on the value's parsed JSON.
template <class T>
QList<T> convertListView(JsonView value) {
    if (!value.present() || value.isNull()) {
        return {};
    }
    return detail::readListView<T>(value, JsonOrigin{});
}

}  // namespace agent
