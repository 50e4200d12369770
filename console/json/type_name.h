// The conversion target names that JsonConvert dispatches on and prints in
// its console line: the scalar names of the conversion table, and for an
// entity its own class name (the name it is registered under).
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <string_view>

#include "json/json.h"

namespace agent {

// An entity: a struct with its registered name and its field table.
template <class T>
concept JsonEntity = requires {
    { T::typeName } -> std::convertible_to<std::string_view>;
    T::fields;
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct TypeName {
    static_assert(kAlwaysFalse<T>,
                  "an entity field holds QString, qint64, double, bool, QDateTime, Json, an entity "
                  "or a QList of one of these");
};

template <>
struct TypeName<QString> {
    static constexpr std::string_view value = "String";
};
template <>
struct TypeName<qint64> {
    static constexpr std::string_view value = "int";
};
template <>
struct TypeName<double> {
    static constexpr std::string_view value = "double";
};
template <>
struct TypeName<bool> {
    static constexpr std::string_view value = "bool";
};
template <>
struct TypeName<QDateTime> {
    static constexpr std::string_view value = "DateTime";
};
// An untyped value: any JSON, kept as it came.
template <>
struct TypeName<Json> {
    static constexpr std::string_view value = "Map";
};
template <JsonEntity T>
struct TypeName<T> {
    static constexpr std::string_view value = T::typeName;
};

template <class T>
inline constexpr std::string_view typeNameOf = TypeName<T>::value;

}  // namespace agent
