// Uploaded pictures, stored under DIR/images/ by content: the name is the
// SHA-256 of the bytes and the extension of the type their magic bytes show,
// so a client's file name never reaches the file system and the same picture
// is stored once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

enum class ImageType { Png, Jpeg, Gif, Webp };

// The type the leading bytes announce; nullopt for anything else.
std::optional<ImageType> sniffImageType(std::string_view bytes);
std::string_view extensionOf(ImageType type);
std::string_view contentTypeOf(ImageType type);

// The stored picture name ("images/<sha256>.<ext>") that `value` spells: the
// name itself or an http(s) address whose path is "/" and the name, on any
// host and port. Only the form is checked, not whether the picture exists.
std::optional<std::string_view> pictureNameIn(std::string_view value);

// The folder part of every stored picture name.
inline constexpr std::string_view kPictureFolderPrefix = "images/";

struct StoredImage {
    std::string fileName;  // "images/<sha256>.<ext>", relative to the server root
    std::string eTag;      // the SHA-256 hexadecimal digits
};

struct LoadedImage {
    std::string content;
    std::string_view contentType;
    std::string eTag;
};

class ImageStore {
  public:
    explicit ImageStore(const std::filesystem::path& dataDir);

    // Writes the file (atomically, once per content). Throws std::runtime_error
    // when the disk refuses.
    StoredImage store(std::string_view bytes, ImageType type);

    // `name` is the part after "images/"; anything but "<64 hex>.<known ext>"
    // is not found.
    std::optional<LoadedImage> load(std::string_view name) const;

    // Whether `fileName` ("images/<sha256>.<ext>") is a stored picture.
    bool contains(std::string_view fileName) const;

  private:
    std::filesystem::path dir_;
};

}  // namespace agent_backend
