// The one list of entity types that JsonConvert can build by name, in
// registration order. Listing them here (rather than registering from each
// header) survives static linking, which drops unreferenced registrations.
// A new entity adds its header and its line at its place in the documented
// order of type names.
#include "entity/id_wrapper_entity.h"
#include "entity/logcat_respond_entity.h"
#include "entity/secret_respond_entity.h"
#include "entity/upload_respond_entity.h"
#include "json/json_convert_class_collection.h"

namespace agent {

std::vector<EntityType> registeredEntityTypes() {
    return {
        entityType<IdWrapperEntity>(),
        entityType<LogcatRespondEntity>(),
        entityType<SecretRespondEntity>(),
        entityType<UploadRespondEntity>(),
    };
}

}  // namespace agent
