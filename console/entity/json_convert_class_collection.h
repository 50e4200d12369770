// The registry of entity types: type name -> how to build that entity from a
// JSON object (and write it back). Filled once, in the order of the list in
// registered_entities.cpp, and never changed afterwards. The process-wide
// converter (jsonConvert) builds nested entities through it.
#pragma once

#include <QStringList>
#include <any>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "json/entity_json.h"
#include "json/entity_lookup.h"
#include "json/json.h"

namespace agent {

struct EntityType {
    std::string_view name;
    std::type_index type;
    // Builds the entity from a JSON object; throws DecodeError.
    std::any (*fromJson)(const Json& object);
    // Writes an entity held by an std::any of this type.
    Json (*toJson)(const std::any& entity);
    // The names of the entity types its fields hold (directly, in a list or
    // as "may be none"), in field order.
    std::vector<std::string_view> (*nestedTypes)();
};

namespace detail {

template <class Value>
void addNestedTypeName(std::vector<std::string_view>& names) {
    if constexpr (ListElement<Value>::isList) {
        addNestedTypeName<typename ListElement<Value>::Type>(names);
    } else if constexpr (JsonEntity<Value>) {
        names.push_back(Value::typeName);
    }
}

template <class Entity, class Member>
void addNestedTypeName(std::vector<std::string_view>& names, const Field<Entity, Member>&) {
    addNestedTypeName<typename FieldShape<Member>::Value>(names);
}

}  // namespace detail

template <class T>
EntityType entityType() {
    return EntityType{
        T::typeName,
        std::type_index(typeid(T)),
        [](const Json& object) -> std::any { return T::fromJson(object); },
        [](const std::any& entity) -> Json { return std::any_cast<const T&>(entity).toJson(); },
        [] {
            std::vector<std::string_view> names;
            std::apply(
                [&](const auto&... fields) { (detail::addNestedTypeName(names, fields), ...); },
                T::fields);
            return names;
        },
    };
}

// The registered entity types, in registration order (registered_entities.cpp).
std::vector<EntityType> registeredEntityTypes();

class JsonConvertClassCollection final : public EntityLookup {
  public:
    // Throws std::logic_error when a name appears twice, or when an entity
    // holds an entity type that is not in `types` (it could never be read).
    explicit JsonConvertClassCollection(std::vector<EntityType> types);

    bool containsKey(std::string_view name) const { return index_.contains(name); }
    bool containsKey(const char* name) const { return containsKey(std::string_view(name)); }
    bool containsKey(const QString& name) const;

    // The registered type of that name, or nullptr.
    const EntityType* find(std::string_view name) const;
    const std::type_index* registeredType(std::string_view name) const override;

    // Builds the entity registered under `name` from a JSON object. Throws
    // DecodeError for an unknown name or a value that is not an object.
    std::any construct(std::string_view name, const Json& object) const;

    QStringList registeredTypeNames() const;
    qsizetype size() const { return static_cast<qsizetype>(types_.size()); }

  private:
    std::vector<EntityType> types_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// The process-wide registry of registeredEntityTypes(), which jsonConvert()
// builds entities through.
const JsonConvertClassCollection& entityRegistry();

}  // namespace agent
