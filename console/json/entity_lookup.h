// What the converter asks of the registry of entity types: which C++ type,
// if any, is registered under a type name. The registry itself, and the list
// of registered entities, live in entity/ (JsonConvertClassCollection), so
// that this folder never includes an entity.
#pragma once

#include <string_view>
#include <typeindex>

namespace agent {

class EntityLookup {
  public:
    virtual ~EntityLookup() = default;

    // The type registered under `name`, or nullptr.
    virtual const std::type_index* registeredType(std::string_view name) const = 0;
};

}  // namespace agent
