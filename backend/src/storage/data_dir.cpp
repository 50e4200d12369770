/*
 * Resolves the given path against the working directory and creates a missing folder with
 * owner-only access; an existing folder keeps its permissions, and any other existing entry
 * throws.
 */
#include "storage/data_dir.h"

#include <stdexcept>

namespace agent_backend {

std::filesystem::path prepareDataDir(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path dir = fs::absolute(path);
    if (!fs::exists(dir)) {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    } else if (!fs::is_directory(dir)) {
        throw std::runtime_error(dir.string() + " is not a folder");
    }
    return dir;
}

}  // namespace agent_backend
