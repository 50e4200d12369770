/*
 * Decides whether an upload may proceed and keeps the counts behind that decision. The constructor
 * takes the stored bytes from the pictures on disk; admit() then checks an upload against them and
 * against two hourly windows, one for the address and one for its network. admit() counts pictures
 * but not bytes: stored() adds the bytes once a picture is saved, and removed() takes them off.
 * One mutex guards the byte total, the names and the windows.
 */
#include "security/upload_quota.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "http/messages.h"
#include "storage/image_store.h"

namespace agent_backend {
namespace {

constexpr auto kWindow = std::chrono::hours(1);
// Bounds the memory of many addresses uploading within one hour.
constexpr std::size_t kMaxWindows = 10000;

}  // namespace

UploadQuota::UploadQuota(const std::filesystem::path& imagesDir, Limits limits) : limits_(limits) {
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, so counting starts at zero.
    for (const auto& entry : std::filesystem::directory_iterator(imagesDir, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) continue;  // an unfinished write
        usedBytes_ += entry.file_size(error);
        // Names are kept with the folder prefix, the form stored() and removed() must be given to
        // match them.
        storedNames_.insert(std::string(kPictureFolderPrefix) + name);
    }
}

std::optional<UploadQuota::Refusal> UploadQuota::admit(std::string_view address,
                                                       const std::vector<std::size_t>& sizes,
                                                       Clock::time_point now) {
    if (sizes.size() > limits_.filesPerRequest) {
        return Refusal{400,
                       std::string(messages::kTooManyImagesBefore) +
                           std::to_string(limits_.filesPerRequest) +
                           std::string(messages::kTooManyImagesAfter),
                       {}};
    }
    std::uint64_t incoming = 0;
    for (const std::size_t size : sizes) incoming += size;

    std::scoped_lock lock(mutex_);
    if (usedBytes_ + incoming > limits_.storageBytes) {
        return Refusal{507, std::string(messages::kUploadStorageFull), {}};
    }
    if (windows_.size() >= kMaxWindows) {
        std::erase_if(windows_,
                      [&](const auto& item) { return now - item.second.start >= kWindow; });
    }
    // Adding the network's entry may rehash the map, but references to unordered_map elements stay
    // valid, so own can still be used.
    Window& own = windows_[std::string(address)];
    Window& network = windows_[networkOf(address)];
    for (Window* window : {&own, &network}) {
        // A window without pictures is new or was left by a refusal, so its hour starts now. An
        // expired one starts over too.
        if (window->files == 0 || now - window->start >= kWindow) *window = Window{now, 0};
    }
    // Both limits are checked before either count rises, so a refused upload uses up nothing. With
    // a limit of 10 and 8 counted, 2 more pass and 3 are refused.
    for (const auto& [window, limit] : {std::pair{&own, limits_.filesPerHour},
                                        std::pair{&network, limits_.filesPerNetworkHour}}) {
        if (window->files + sizes.size() > limit) {
            // Rounded up, so a retry does not come too early: 0.5 s left becomes 1 s.
            const auto wait =
                std::chrono::ceil<std::chrono::seconds>(window->start + kWindow - now);
            return Refusal{429, std::string(messages::kUploadsTooFrequent), wait};
        }
    }
    own.files += sizes.size();
    network.files += sizes.size();
    return std::nullopt;
}

std::string UploadQuota::networkOf(std::string_view address) {
    std::string text(address);
    constexpr std::string_view kMappedPrefix = "::ffff:";
    if (text.starts_with(kMappedPrefix) && text.find('.') != std::string::npos) {
        text.erase(0, kMappedPrefix.size());
    }
    std::array<unsigned char, 16> bytes{};
    char buffer[INET6_ADDRSTRLEN];
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) {
        std::snprintf(buffer, sizeof buffer, "%u.%u.%u.0/24", bytes[0], bytes[1], bytes[2]);
        return buffer;
    }
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
        // Each group joins two bytes: 2001:db8:1:2::5 gives "2001:db8:1:2::/64".
        std::snprintf(buffer, sizeof buffer, "%x:%x:%x:%x::/64", bytes[0] << 8 | bytes[1],
                      bytes[2] << 8 | bytes[3], bytes[4] << 8 | bytes[5], bytes[6] << 8 | bytes[7]);
        return buffer;
    }
    return text + "/";
}

void UploadQuota::removed(const std::string& fileName, std::uint64_t bytes) {
    std::scoped_lock lock(mutex_);
    // A name that is not recorded changes nothing, so a second removal is not subtracted twice.
    // min() keeps the unsigned total from wrapping below zero.
    if (storedNames_.erase(fileName) > 0) usedBytes_ -= std::min(bytes, usedBytes_);
}

void UploadQuota::stored(const std::string& fileName, std::size_t bytes) {
    std::scoped_lock lock(mutex_);
    if (storedNames_.insert(fileName).second) usedBytes_ += bytes;
}

}  // namespace agent_backend
