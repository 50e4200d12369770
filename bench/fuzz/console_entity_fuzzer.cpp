// Entity conversion from arbitrary JSON text: every registered entity type
// built from the value, written back and built again, and the forgiving
// scalar conversions on the same value. Building may refuse (DecodeError
// for a fault, none for a value without the type in it); what it builds
// writes back to JSON that builds the same entity again.
#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console_fuzz_environment.h"
#include "entity/json_convert_class_collection.h"
#include "json/json_convert.h"

namespace {

using agent::DecodeError;
using agent::Json;

const agent::JsonConvert& convert() {
    return agent::jsonConvert();
}

// Json of the entity built from `value`, or none when it cannot be built or
// written (an unset required field).
std::optional<Json> builtAndWritten(const agent::EntityType& type, const Json& value) {
    try {
        const std::any entity = agent::entityRegistry().construct(type.name, value);
        return type.toJson(entity);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

void checkEntity(const agent::EntityType& type, const Json& value) {
    const std::optional<Json> written = builtAndWritten(type, value);
    if (!written) return;
    // What an entity writes, it reads back unchanged.
    const std::optional<Json> again = builtAndWritten(type, *written);
    if (!again || *again != *written) __builtin_trap();
}

void checkScalars(const Json& value) {
    (void)convert().convert<QString>(value);
    (void)convert().convert<qint64>(value);
    (void)convert().convert<double>(value);
    (void)convert().convert<bool>(value);
    (void)convert().convert<QDateTime>(value);
    (void)convert().convert<Json>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    agent::fuzz::prepareConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Json value;
    try {
        value =
            agent::parseJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } catch (const DecodeError&) {
        return 0;
    }
    const std::vector<agent::EntityType> types = agent::registeredEntityTypes();
    checkEntity(types[data[0] % types.size()], value);
    checkScalars(value);
    if (value.is_object()) {
        // Members are converted one by one too, as list rows and fields are.
        for (const auto& [key, member] : value.items()) checkScalars(member);
    }
    return 0;
}
