/*
 * Builds a name index over the entity types, checks it once in the constructor, then answers
 * lookups from it. Both registeredType and construct go through find, so an unknown name shows up
 * as nullptr there and becomes a DecodeError only in construct.
 */
#include "entity/json_convert_class_collection.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace agent {

JsonConvertClassCollection::JsonConvertClassCollection(std::vector<EntityType> types)
    : types_(std::move(types)) {
    index_.reserve(types_.size());
    for (std::size_t i = 0; i < types_.size(); ++i) {
        // emplace keeps the first entry and returns false for a repeated name.
        if (!index_.emplace(types_[i].name, i).second) {
            throw std::logic_error("entity type registered twice: " + std::string(types_[i].name));
        }
    }
    // Needs the finished index, since a type may hold one listed after it. Checking direct
    // holdings is enough: each nested type must be registered and so gets its own turn in this
    // loop.
    for (const EntityType& type : types_) {
        for (const std::string_view nested : type.nestedTypes()) {
            if (!index_.contains(nested)) {
                throw std::logic_error("entity type " + std::string(type.name) + " holds " +
                                       std::string(nested) + ", which is not registered");
            }
        }
    }
}

bool JsonConvertClassCollection::containsKey(const QString& name) const {
    return containsKey(std::string_view(toStdString(name)));
}

const EntityType* JsonConvertClassCollection::find(std::string_view name) const {
    const auto it = index_.find(name);
    // The pointer leads into types_, so it is valid only as long as this collection.
    return it == index_.end() ? nullptr : &types_[it->second];
}

const std::type_index* JsonConvertClassCollection::registeredType(std::string_view name) const {
    const EntityType* type = find(name);
    return type ? &type->type : nullptr;
}

std::any JsonConvertClassCollection::construct(std::string_view name, const Json& object) const {
    const EntityType* type = find(name);
    if (!type) {
        throw DecodeError(std::string(name) + " is not a registered entity type");
    }
    if (!object.is_object()) {
        throw DecodeError(std::string(name) + " needs a JSON object, got " + object.type_name());
    }
    return type->fromJson(object);
}

QStringList JsonConvertClassCollection::registeredTypeNames() const {
    QStringList names;
    names.reserve(size());
    for (const EntityType& type : types_) {
        names.append(toQString(type.name));
    }
    return names;
}

}  // namespace agent
