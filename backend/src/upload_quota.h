// Limits on picture uploads, which are public (the console uploads before it
// sends the record that uses the picture, without a token): pictures in one
// request, pictures per client address within an hour, and the bytes of all
// stored pictures together.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace agent_backend {

class UploadQuota {
  public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t filesPerRequest = 0;
        std::size_t filesPerHour = 0;
        std::uint64_t storageBytes = 0;
    };

    struct Refusal {
        int httpStatus = 0;
        std::string message;
        std::chrono::seconds retryAfter{0};  // zero: no Retry-After
    };

    // Counts the pictures already stored in `imagesDir`.
    UploadQuota(const std::filesystem::path& imagesDir, Limits limits);

    // Admits pictures of `sizes` bytes from `address`, counting them against
    // the address's hour, or tells why not. Storage is checked as if every
    // picture were new.
    std::optional<Refusal> admit(std::string_view address, const std::vector<std::size_t>& sizes,
                                 Clock::time_point now = Clock::now());

    // A picture was stored under `fileName`; one stored before costs nothing.
    void stored(const std::string& fileName, std::size_t bytes);

  private:
    struct Window {
        Clock::time_point start;
        std::size_t files = 0;
    };

    const Limits limits_;
    std::mutex mutex_;
    std::uint64_t usedBytes_ = 0;
    std::unordered_set<std::string> storedNames_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace agent_backend
