/*
 * Words the errors that stop readList at a list of the wrong shape or at its first unreadable
 * element.
 */
#include "json/entity_json.h"

namespace agent::detail {
namespace {

std::string describe(JsonOrigin origin) {
    // convertList passes an empty origin, having no field to name; a field reads like
    // "IdWrapperEntity.id".
    if (origin.key.empty()) {
        return "list";
    }
    return std::string(origin.entity) + "." + std::string(origin.key);
}

}  // namespace

void throwNotAList(JsonOrigin origin, const Json& value) {
    throw DecodeError(describe(origin) + ": expected a list, got " + value.type_name());
}

// The index counts from 0.
void throwBadElement(JsonOrigin origin, std::size_t index, std::string_view elementType) {
    throw DecodeError(describe(origin) + ": element " + std::to_string(index) +
                      " cannot be read as " + std::string(elementType));
}

}  // namespace agent::detail
