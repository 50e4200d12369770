// JsonConvert: the forgiving conversion of one JSON value into a text,
// integer, floating number, date-time, boolean, untyped value or registered
// entity. A value that cannot be converted gives none; when that is a real
// fault (not merely "no number here") a diagnostic line goes to the console.
#pragma once

#include <QDateTime>
#include <QString>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "json/entity_lookup.h"
#include "json/json.h"
#include "json/type_name.h"

namespace agent {

// Where a converted value sits, named in the diagnostic line when known.
struct JsonOrigin {
    std::string_view entity;
    std::string_view key;
};

namespace detail {

// The conversions that cannot be taken as-is. `error` is set (to a static
// text) when the value is of the wrong kind in a way worth reporting.
std::optional<QString> readScalar(const Json& value, std::type_identity<QString>,
                                  const char*& error);
std::optional<qint64> readScalar(const Json& value, std::type_identity<qint64>, const char*& error);
std::optional<double> readScalar(const Json& value, std::type_identity<double>, const char*& error);
std::optional<bool> readScalar(const Json& value, std::type_identity<bool>, const char*& error);
std::optional<QDateTime> readScalar(const Json& value, std::type_identity<QDateTime>,
                                    const char*& error);

// The same conversions from a text form (what a JSON string converts from).
std::optional<QString> readScalarText(std::string_view text, std::type_identity<QString>,
                                      const char*& error);
std::optional<qint64> readScalarText(std::string_view text, std::type_identity<qint64>,
                                     const char*& error);
std::optional<double> readScalarText(std::string_view text, std::type_identity<double>,
                                     const char*& error);
std::optional<bool> readScalarText(std::string_view text, std::type_identity<bool>,
                                   const char*& error);
std::optional<QDateTime> readScalarText(std::string_view text, std::type_identity<QDateTime>,
                                        const char*& error);

std::string unimplementedMessage(std::string_view typeName);
std::string notAnObjectMessage(std::string_view typeName, const Json& value);

}  // namespace detail

class JsonConvert {
  public:
    // Builds entities of the types `registry` holds; it must outlive the
    // converter.
    explicit JsonConvert(const EntityLookup& registry) : registry_(registry) {}

    // The value as a T, or none: none for null, for a value that is not of
    // T's kind (after printing the diagnostic line where that is a fault).
    // Never throws for a bad value.
    template <class T>
    std::optional<T> convert(const Json& value, JsonOrigin origin = {}) const;

    // The conversion step behind convert: none for a value without a T in
    // it, DecodeError for a value that is a fault.
    template <class T>
    std::optional<T> asT(const Json& value) const;

    // Prints the diagnostic line of a value that could not be converted.
    static void report(std::string_view typeName, JsonOrigin origin, std::string_view error);

    // Throws DecodeError unless T is registered under its own name.
    template <JsonEntity T>
    void requireRegistered() const;

  private:
    template <JsonEntity T>
    T entityFromJson(const Json& value) const;

    const EntityLookup& registry_;
};

// The process-wide converter, created with its registry on first use. It is
// defined beside the list of registered entities
// (entity/registered_entities.cpp).
const JsonConvert& jsonConvert();

template <class T>
std::optional<T> JsonConvert::convert(const Json& value, JsonOrigin origin) const {
    if (value.is_null()) {
        return std::nullopt;
    }
    if constexpr (JsonEntity<T>) {
        try {
            return entityFromJson<T>(value);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            report(typeNameOf<T>, origin, error.what());
            return std::nullopt;
        }
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else {
        // Values that already are a T are taken without their text form.
        if constexpr (std::is_same_v<T, QString>) {
            if (value.is_string()) {
                return toQString(value.get_ref<const Json::string_t&>());
            }
        } else if constexpr (std::is_same_v<T, qint64>) {
            if (value.is_number_integer() &&
                (!value.is_number_unsigned() ||
                 value.get<Json::number_unsigned_t>() <=
                     static_cast<Json::number_unsigned_t>(std::numeric_limits<qint64>::max()))) {
                return value.get<qint64>();
            }
        } else if constexpr (std::is_same_v<T, double>) {
            if (value.is_number()) {
                return value.get<double>();
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean()) {
                return value.get<bool>();
            }
        }
        const char* error = nullptr;
        std::optional<T> result = detail::readScalar(value, std::type_identity<T>{}, error);
        if (error) {
            report(typeNameOf<T>, origin, error);
        }
        return result;
    }
}

template <class T>
std::optional<T> JsonConvert::asT(const Json& value) const {
    if constexpr (JsonEntity<T>) {
        return entityFromJson<T>(value);
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else {
        const char* error = nullptr;
        std::optional<T> result = detail::readScalar(value, std::type_identity<T>{}, error);
        if (error) {
            throw DecodeError(error);
        }
        return result;
    }
}

template <JsonEntity T>
void JsonConvert::requireRegistered() const {
    // The registry decides which entities may be built; the entry found for
    // T's name is T's own reader, so it is called directly (no std::any).
    const std::type_index* type = registry_.registeredType(typeNameOf<T>);
    if (!type || *type != std::type_index(typeid(T))) {
        throw DecodeError(detail::unimplementedMessage(typeNameOf<T>));
    }
}

template <JsonEntity T>
T JsonConvert::entityFromJson(const Json& value) const {
    requireRegistered<T>();
    if (!value.is_object()) {
        throw DecodeError(detail::notAnObjectMessage(typeNameOf<T>, value));
    }
    return T::fromJson(value);
}

}  // namespace agent
