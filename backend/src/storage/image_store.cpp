/*
 * Keeps pictures as files named by the hash of their content, so finding one needs no index. store
 * hashes the bytes, writes and syncs a temporary file and renames it into place; its type comes
 * from the caller, and sniffImageType can derive one from the leading bytes. load and contains
 * check the name's form before touching the disk, which keeps path separators out of the paths
 * they build. The extension alone decides the content type that load reports.
 */
#include "storage/image_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "crypto_core.h"
#include "security/random_text.h"

namespace agent_backend {
namespace {

// Names are matched against this list, so a new ImageType must be added here as well as to both
// switches, or its files are not found.
constexpr std::array<ImageType, 4> kTypes = {ImageType::Png, ImageType::Jpeg, ImageType::Gif,
                                             ImageType::Webp};

bool startsWith(std::string_view bytes, std::string_view prefix) {
    // substr stops at the end of the input, so bytes shorter than the prefix compare unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL makes an existing file an error instead of overwriting it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    std::size_t written = 0;
    // write may take fewer bytes than asked: if it takes 6 of 10, the next call starts at offset 6
    // with 4 left. An early break leaves written short, which counts as failure below.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Synced before store renames the file, so the final name does not appear ahead of its
    // content.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(path);
        throw std::runtime_error("cannot write " + path.string());
    }
}

// "<64 lower-case hex digits>.<extension of a known type>"
bool isStoredFileName(std::string_view name) {
    // 64 digits, the dot and at least one more character make 66; the extension therefore starts
    // at index 65.
    if (name.size() < 66 || name[64] != '.') return false;
    for (char c : name.substr(0, 64)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    const std::string_view extension = name.substr(65);
    for (ImageType type : kTypes) {
        if (extensionOf(type) == extension) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string_view> pictureNameIn(std::string_view value) {
    for (const std::string_view scheme : {"https://", "http://"}) {
        if (!value.starts_with(scheme)) continue;
        const std::string_view rest = value.substr(scheme.size());
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        value = rest.substr(slash + 1);
        break;
    }
    if (!value.starts_with(kPictureFolderPrefix) ||
        !isStoredFileName(value.substr(kPictureFolderPrefix.size()))) {
        return std::nullopt;
    }
    return value;
}

std::optional<ImageType> sniffImageType(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n"sv)) return ImageType::Png;
    if (startsWith(bytes, "\xff\xd8\xff"sv)) return ImageType::Jpeg;
    if (startsWith(bytes, "GIF87a"sv) || startsWith(bytes, "GIF89a"sv)) return ImageType::Gif;
    // "RIFF" fills bytes 0 to 3 and "WEBP" bytes 8 to 11; the four between are not checked. The
    // size test comes first because substr(8, 4) throws on input shorter than 8 bytes.
    if (bytes.size() >= 12 && startsWith(bytes, "RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv) {
        return ImageType::Webp;
    }
    return std::nullopt;
}

std::string_view extensionOf(ImageType type) {
    switch (type) {
        case ImageType::Png:
            return "png";
        case ImageType::Jpeg:
            return "jpg";
        case ImageType::Gif:
            return "gif";
        case ImageType::Webp:
            return "webp";
    }
    return {};
}

std::string_view contentTypeOf(ImageType type) {
    switch (type) {
        case ImageType::Png:
            return "image/png";
        case ImageType::Jpeg:
            return "image/jpeg";
        case ImageType::Gif:
            return "image/gif";
        case ImageType::Webp:
            return "image/webp";
    }
    return {};
}

ImageStore::ImageStore(const std::filesystem::path& dataDir) : dir_(dataDir / "images") {
    std::filesystem::create_directories(dir_);
}

StoredImage ImageStore::store(std::string_view bytes, ImageType type) {
    const std::string hash = agent_crypto::sha256Hex(bytes);
    const std::string name = hash + "." + std::string(extensionOf(type));
    const std::filesystem::path target = dir_ / name;
    if (!std::filesystem::exists(target)) {
        // A unique temporary name, so two uploads of one picture do not
        // collide; the rename makes the complete file appear at once.
        const std::filesystem::path temp = dir_ / ("." + randomHex(8) + ".tmp");
        writeFile(temp, bytes);
        // If another upload of the same picture got here first, the rename replaces its file with
        // identical bytes.
        std::filesystem::rename(temp, target);
    } else {
        // Uploaded again: its record may be on its way, so the day it has to
        // be used in one starts again (see PictureSweeper).
        std::error_code ignored;
        // A failure here does not fail the upload, as the picture is already stored.
        std::filesystem::last_write_time(target, std::filesystem::file_time_type::clock::now(),
                                         ignored);
    }
    return {"images/" + name, hash};
}

std::optional<LoadedImage> ImageStore::load(std::string_view name) const {
    if (!isStoredFileName(name)) return std::nullopt;
    const std::string_view extension = name.substr(65);
    for (ImageType type : kTypes) {
        if (extensionOf(type) != extension) continue;
        std::ifstream in(dir_ / std::string(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The hash is taken from the name, not computed again from the content.
        return LoadedImage{std::move(content), contentTypeOf(type),
                           std::string(name.substr(0, 64))};
    }
    return std::nullopt;
}

bool ImageStore::contains(std::string_view fileName) const {
    if (!fileName.starts_with(kPictureFolderPrefix)) return false;
    const std::string_view name = fileName.substr(kPictureFolderPrefix.size());
    std::error_code error;
    // The form is checked before the disk is asked, and a file system error counts as not stored
    // instead of throwing.
    return isStoredFileName(name) && std::filesystem::is_regular_file(dir_ / name, error);
}

}  // namespace agent_backend
