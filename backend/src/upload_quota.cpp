/*
 * Limits uploads by pictures per request, pictures per address in an hour, and total bytes stored.
 * The constructor counts what the folder already holds; admit() is asked before an upload and
 * stored() is told of each file afterwards. Admission charges the address at once, whereas the
 * byte total grows only through stored(). One mutex guards the counters of both.
 */
#include "upload_quota.h"

#include "messages.h"

namespace agent_backend {
namespace {

constexpr auto kWindow = std::chrono::hours(1);
// Bounds the memory of many addresses uploading within one hour.
constexpr std::size_t kMaxWindows = 10000;
// Names passed to stored() must carry this prefix too, or files found at start-up would be counted
// again.
constexpr std::string_view kFolderPrefix = "images/";

}  // namespace

UploadQuota::UploadQuota(const std::filesystem::path& imagesDir, Limits limits) : limits_(limits) {
    // With an error code, a folder that cannot be opened counts as empty instead of throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(imagesDir, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) continue;  // an unfinished write
        usedBytes_ += entry.file_size(error);
        storedNames_.insert(std::string(kFolderPrefix) + name);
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
    // Comes before the hourly count, so a refusal for lack of space costs the address nothing.
    if (usedBytes_ + incoming > limits_.storageBytes) {
        return Refusal{507, std::string(messages::kUploadStorageFull), {}};
    }
    // Ended windows are swept only once the map is full, sparing most requests the pass over every
    // address.
    if (windows_.size() >= kMaxWindows) {
        std::erase_if(windows_,
                      [&](const auto& item) { return now - item.second.start >= kWindow; });
    }
    Window& window = windows_[std::string(address)];
    // The hour runs from the first admitted upload and does not slide. A new entry has zero files
    // and so starts here.
    if (window.files == 0 || now - window.start >= kWindow) window = Window{now, 0};
    // All or nothing: with a limit of 200 and 195 used, 5 more pass, while 6 are refused and none
    // counted.
    if (window.files + sizes.size() > limits_.filesPerHour) {
        // Rounded up so that a client waiting this long finds the window over: 10.2 s left gives
        // 11.
        const auto wait = std::chrono::ceil<std::chrono::seconds>(window.start + kWindow - now);
        return Refusal{429, std::string(messages::kUploadsTooFrequent), wait};
    }
    window.files += sizes.size();
    return std::nullopt;
}

void UploadQuota::stored(const std::string& fileName, std::size_t bytes) {
    std::scoped_lock lock(mutex_);
    // A name already known adds no bytes, so storing the same file again is counted once.
    if (storedNames_.insert(fileName).second) usedBytes_ += bytes;
}

}  // namespace agent_backend
