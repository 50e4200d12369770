/*
 * Deletes picture files that no text in the database mentions. A pass fixes a cutoff time, gathers
 * the mentioned names from the tables that may hold some, then walks the images folder and removes
 * files that are old enough and missing from that set. The same pass clears out old unfinished
 * uploads, whose names start with a dot. A background thread repeats the pass until the destructor
 * sets the stop flag under the mutex, wakes the thread and joins it.
 */
#include "storage/picture_sweeper.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "security/upload_quota.h"
#include "storage/database.h"
#include "storage/image_store.h"

namespace agent_backend {
namespace {

// "images/" + 64 hexadecimal digits + "." + an extension of up to 4 letters.
constexpr std::size_t kLongestName = 7 + 64 + 1 + 4;

// Tables that hold no picture, however much text: read for nothing.
constexpr std::array<std::string_view, 7> kTablesWithoutPictures = {
    "accounts", "activations",     "demo_seeds",    "request_log",
    "sessions", "sealed_requests", "schema_version"};

bool holdsNoPictures(std::string_view table) {
    if (table.starts_with("sqlite_")) return true;
    for (const std::string_view skipped : kTablesWithoutPictures) {
        if (table == skipped) return true;
    }
    return false;
}

// Every stored picture name the text mentions, in whatever form (a name, an
// address on any host, inside JSON).
void collectNames(std::string_view text, std::unordered_set<std::string>& names) {
    // The search resumes one character after each hit, so one text can yield many names, as a JSON
    // list of pictures does.
    for (auto at = text.find(kPictureFolderPrefix); at != std::string_view::npos;
         at = text.find(kPictureFolderPrefix, at + 1)) {
        const std::string_view candidate = text.substr(at, kLongestName);
        // Tries the longest piece first and shortens it until a name is recognised, because the
        // text may go on after the name. With a three-letter extension the name has 7 + 64 + 1 + 3
        // = 75 characters, so the first piece of 76 still carries one foreign character, such as a
        // closing quote.
        for (std::size_t length = candidate.size(); length > kPictureFolderPrefix.size();
             --length) {
            const auto name = pictureNameIn(candidate.substr(0, length));
            if (name) {
                names.emplace(*name);
                break;
            }
        }
    }
}

}  // namespace

// The thread starts in the last initialiser. thread_ is also declared last in the class, so the
// mutex, the flag and the settings exist before run() reads them; keep it last.
PictureSweeper::PictureSweeper(Database& db, std::filesystem::path imagesDir, UploadQuota& quota,
                               std::chrono::seconds grace, std::chrono::seconds interval)
    : db_(db),
      imagesDir_(std::move(imagesDir)),
      quota_(quota),
      grace_(grace),
      interval_(interval),
      thread_([this] { run(); }) {}

// Waits for a pass in progress to finish, as nothing interrupts sweep(). The database and the
// quota must therefore outlive this object.
PictureSweeper::~PictureSweeper() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The mutex is released during a pass, so the destructor can set the flag without waiting for it.
// An exception must not leave this function, or the whole program would terminate; a failed pass
// is logged and the next one tries again.
void PictureSweeper::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        try {
            const std::size_t removed = sweep();
            if (removed > 0) {
                std::fprintf(stderr, "agent-backend: removed %zu unused pictures\n", removed);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "agent-backend: cannot remove unused pictures: %s\n",
                         error.what());
        }
        lock.lock();
        wake_.wait_for(lock, interval_, [this] { return stopping_; });
    }
}

std::unordered_set<std::string> PictureSweeper::referencedNames() {
    std::unordered_set<std::string> names;
    // Held until the last table is read, so a long scan keeps other users of this lock waiting.
    auto lock = db_.lock();
    std::vector<std::string> tables;
    {
        auto query = db_.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (query.step()) tables.push_back(query.text(0));
    }
    for (const std::string& table : tables) {
        if (holdsNoPictures(table)) continue;
        // A text built from the database's own table names, quoted.
        auto query = db_.prepare("SELECT * FROM \"" + table + "\"");
        while (query.step()) {
            for (int column = 0; column < query.columnCount(); ++column) {
                if (query.isText(column)) collectNames(query.text(column), names);
            }
        }
    }
    return names;
}

std::size_t PictureSweeper::sweep() {
    // Taken before the database is read, so a file written during the scan is newer than the
    // cutoff and stays.
    const auto cutoff = std::filesystem::file_time_type::clock::now() - grace_;
    const std::unordered_set<std::string> referenced = referencedNames();
    std::size_t removed = 0;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty walk and a result of 0
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(imagesDir_, error)) {
        if (!entry.is_regular_file(error)) continue;
        const auto modified = entry.last_write_time(error);
        if (error || modified > cutoff) continue;
        const std::string file = entry.path().filename().string();
        // An upload that never finished its write.
        const bool unfinished = file.starts_with(".");
        const std::string name = std::string(kPictureFolderPrefix) + file;
        // Unfinished uploads skip the lookup and go by age alone.
        if (!unfinished && referenced.contains(name)) continue;
        // The size must be read before the removal, since the quota needs it afterwards.
        const std::uintmax_t bytes = entry.file_size(error);
        // False when the file is already gone, so the quota is told only of removals made here.
        if (std::filesystem::remove(entry.path(), error)) {
            if (!unfinished) {
                quota_.removed(name, bytes);
                ++removed;
            }
        }
    }
    return removed;
}

}  // namespace agent_backend
