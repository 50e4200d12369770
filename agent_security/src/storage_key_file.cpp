#include "storage_key_file.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace agent_security {
namespace {

enum class LoadResult { Loaded, Missing, Invalid };

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

LoadResult readKey(const std::string& path, StorageKey& key) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return errno == ENOENT ? LoadResult::Missing : LoadResult::Invalid;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size != static_cast<off_t>(agent_crypto::kKeySize)) {
        return LoadResult::Invalid;
    }
    std::size_t done = 0;
    while (done < agent_crypto::kKeySize) {
        const ssize_t n = ::read(file.get(), key.data() + done, agent_crypto::kKeySize - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return LoadResult::Invalid;
        }
        done += static_cast<std::size_t>(n);
    }
    return LoadResult::Loaded;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// mkdir -p, with 0700 for every folder it makes (folders that exist keep
// their mode).
bool makeFolders(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return true;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !makeFolders(folder.parent_path())) {
        return false;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Writes the new key to a private temporary file and links it into place, so
// the key file appears complete or not at all: a crash or a second process
// can never leave or read a half-written key. link() fails if another process
// got there first; its key then wins.
LoadResult createKey(const std::string& path, StorageKey& key) {
    const std::filesystem::path target(path);
    if (!makeFolders(target.parent_path())) {
        return LoadResult::Invalid;
    }
    std::optional<agent_crypto::Bytes> fresh = agent_crypto::randomBytes(agent_crypto::kKeySize);
    if (!fresh) {
        return LoadResult::Invalid;
    }
    std::memcpy(key.data(), fresh->data(), agent_crypto::kKeySize);
    OPENSSL_cleanse(fresh->data(), fresh->size());

    std::string temporary = (target.parent_path() / ".storage.key.XXXXXX").string();
    // mkostemp opens with O_CREAT | O_EXCL and mode 0600: the key is never
    // readable by others, not even for a moment.
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        return LoadResult::Invalid;
    }
    const bool written = writeAll(file.get(), key.data(), agent_crypto::kKeySize) &&
                         ::fsync(file.get()) == 0 && file.close();
    const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) {
        return LoadResult::Loaded;
    }
    if (written && linkError == EEXIST) {
        return readKey(path, key);
    }
    return LoadResult::Invalid;
}

}  // namespace

StorageKey::~StorageKey() {
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

std::optional<std::string> StorageKeyFile::path() {
    if (std::string file = environment("AGENT_SECURITY_KEY_FILE"); !file.empty()) {
        return file;
    }
    const std::string suffix = "/agent-security/storage.key";
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string data = environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
        return data + suffix;
    }
    if (std::string home = environment("HOME"); !home.empty()) {
        return home + "/.local/share" + suffix;
    }
    return std::nullopt;
}

bool StorageKeyFile::load(const std::string& path, StorageKey& key) {
    return readKey(path, key) == LoadResult::Loaded;
}

bool StorageKeyFile::loadOrCreate(const std::string& path, StorageKey& key) {
    const LoadResult result = readKey(path, key);
    if (result == LoadResult::Missing) {
        return createKey(path, key) == LoadResult::Loaded;
    }
    return result == LoadResult::Loaded;
}

}  // namespace agent_security
