// Removes uploaded pictures that no record refers to. Uploads are public (the
// console uploads before it saves the record that uses the picture), so a
// picture nobody used would otherwise stay for ever. A picture gets a grace
// time from its upload (or its last upload of the same bytes) to be used.
// Records are found wherever the database keeps text, so that a feature's new
// table of pictures needs no change here; only the tables that never hold
// pictures are skipped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace agent_backend {

class Database;
class UploadQuota;

class PictureSweeper {
  public:
    // Sweeps once now (on its own thread) and then every `interval`.
    PictureSweeper(Database& db, std::filesystem::path imagesDir, UploadQuota& quota,
                   std::chrono::seconds grace,
                   std::chrono::seconds interval = std::chrono::hours(1));
    ~PictureSweeper();
    PictureSweeper(const PictureSweeper&) = delete;
    PictureSweeper& operator=(const PictureSweeper&) = delete;

    // One pass: returns the number of pictures removed.
    std::size_t sweep();

  private:
    std::unordered_set<std::string> referencedNames();
    void run();

    Database& db_;
    const std::filesystem::path imagesDir_;
    UploadQuota& quota_;
    const std::chrono::seconds grace_;
    const std::chrono::seconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace agent_backend
