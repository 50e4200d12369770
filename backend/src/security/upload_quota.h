// Limits on picture uploads, which are public (the console uploads before it
// sends the record that uses the picture, without a token): pictures in one
// request, pictures per client address and per network (its /24 for IPv4,
// its /64 for IPv6: one peer easily holds many addresses of one network)
// within an hour, and the bytes of all stored pictures together.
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
        std::size_t filesPerNetworkHour = 0;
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
    // the hour of the address and of its network, or tells why not. Storage is checked as if every
    // picture were new.
    std::optional<Refusal> admit(std::string_view address, const std::vector<std::size_t>& sizes,
                                 Clock::time_point now = Clock::now());

    // A picture was stored under `fileName`; one stored before costs nothing.
    void stored(const std::string& fileName, std::size_t bytes);
    // A stored picture was removed.
    void removed(const std::string& fileName, std::uint64_t bytes);

    // The network an address counts in: "a.b.c.0/24" or the first four
    // groups of an IPv6 address and "::/64"; an address it cannot read is
    // its own network.
    static std::string networkOf(std::string_view address);

  private:
    struct Window {
        Clock::time_point start;
        std::size_t files = 0;
    };

    const Limits limits_;
    std::mutex mutex_;
    std::uint64_t usedBytes_ = 0;
    std::unordered_set<std::string> storedNames_;
    // Per address, and per network (keys of networkOf, which never equal an
    // address).
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace agent_backend
