// The registry of entity types: type name -> how to build that entity from a
// JSON object (and write it back). Filled once, in the order of the list in
// registered_entities.cpp, and never changed afterwards.
#pragma once

#include <QStringList>
#include <any>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "json/json.h"

namespace agent {

struct EntityType {
    std::string_view name;
    std::type_index type;
    // Builds the entity from a JSON object; throws DecodeError.
    std::any (*fromJson)(const Json& object);
    // Writes an entity held by an std::any of this type.
    Json (*toJson)(const std::any& entity);
};

template <class T>
EntityType entityType() {
    return EntityType{
        T::typeName,
        std::type_index(typeid(T)),
        [](const Json& object) -> std::any { return T::fromJson(object); },
        [](const std::any& entity) -> Json { return std::any_cast<const T&>(entity).toJson(); },
    };
}

// The registered entity types, in registration order (registered_entities.cpp).
std::vector<EntityType> registeredEntityTypes();

class JsonConvertClassCollection {
  public:
    // Throws std::logic_error when a name appears twice.
    explicit JsonConvertClassCollection(std::vector<EntityType> types);

    bool containsKey(std::string_view name) const { return index_.contains(name); }
    bool containsKey(const char* name) const { return containsKey(std::string_view(name)); }
    bool containsKey(const QString& name) const;

    // The registered type of that name, or nullptr.
    const EntityType* find(std::string_view name) const;

    // Builds the entity registered under `name` from a JSON object. Throws
    // DecodeError for an unknown name or a value that is not an object.
    std::any construct(std::string_view name, const Json& object) const;

    QStringList registeredTypeNames() const;
    qsizetype size() const { return static_cast<qsizetype>(types_.size()); }

  private:
    std::vector<EntityType> types_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace agent
