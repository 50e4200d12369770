/*
 * Keeps notices as rows of the notices table and maps each row to a Notice and back. Reads go
 * through a reader, while writes hold the database lock until the method returns, so that
 * changes() counts the rows of the statement just run. Editing and deleting put the switched-off
 * condition into the SQL itself. When such a statement touches no row, a follow-up query under the
 * same lock works out the reason.
 */
#include "features/notice/notice_store.h"

#include <nlohmann/json.hpp>

#include "security/random_text.h"
#include "storage/database.h"

namespace agent_backend {
namespace {

// The picture list is stored as one JSON array of texts.
std::string imagesText(const std::vector<std::string>& images) {
    return nlohmann::json(images).dump();
}

std::vector<std::string> imagesOf(const std::string& text) {
    std::vector<std::string> images;
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // array. A damaged row therefore shows no pictures instead of making the whole list fail.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return images;
    for (const auto& image : list)
        if (image.is_string()) images.push_back(image.get<std::string>());
    return images;
}

// Columns are read by position, so the indexes must follow kNoticeColumns: enabled is 3 and images
// is 4, although Notice takes the pictures first.
Notice readNotice(const Statement& row) {
    return Notice{
        row.text(0), {row.text(1), row.text(2), imagesOf(row.text(4))}, row.integer(3) != 0};
}

constexpr std::string_view kNoticeColumns = "id, title, content, enabled, images";

}  // namespace

NoticeStore::NoticeStore(Database& db) : db_(db) {}

std::vector<Notice> NoticeStore::list() {
    auto reader = db_.reader();
    auto query =
        reader.prepare("SELECT " + std::string(kNoticeColumns) + " FROM notices ORDER BY rowid");
    std::vector<Notice> notices;
    while (query.step()) notices.push_back(readNotice(query));
    return notices;
}

std::optional<Notice> NoticeStore::find(std::string_view id) {
    auto reader = db_.reader();
    auto query =
        reader.prepare("SELECT " + std::string(kNoticeColumns) + " FROM notices WHERE id = ?");
    if (!query.bind(1, id).step()) return std::nullopt;
    return readNotice(query);
}

bool NoticeStore::isEmpty() {
    auto reader = db_.reader();
    return !reader.prepare("SELECT 1 FROM notices LIMIT 1").step();
}

Notice NoticeStore::add(const NoticeFields& fields, bool enabled) {
    // The same id goes into the row and into the returned notice, so the caller needs no second
    // read.
    Notice notice{newRecordId(), fields, enabled};
    auto lock = db_.lock();
    db_.prepare("INSERT INTO notices (id, title, content, enabled, images) VALUES (?, ?, ?, ?, ?)")
        .bind(1, notice.id)
        .bind(2, fields.title)
        .bind(3, fields.content)
        .bind(4, static_cast<std::int64_t>(enabled ? 1 : 0))
        .bind(5, imagesText(fields.images))
        .run();
    return notice;
}

NoticeStore::Change NoticeStore::update(std::string_view id, const NoticeFields& fields) {
    auto lock = db_.lock();
    db_.prepare(
           "UPDATE notices SET title = ?, content = ?, images = ? WHERE id = ? AND enabled = 0")
        .bind(1, fields.title)
        .bind(2, fields.content)
        .bind(3, imagesText(fields.images))
        .bind(4, id)
        .run();
    // A row that matched counts even if the new texts equal the old ones, so saving without edits
    // is still Done.
    if (db_.changes() > 0) return Change::Done;
    return whyUnchanged(id);
}

NoticeStore::Change NoticeStore::remove(std::string_view id) {
    auto lock = db_.lock();
    db_.prepare("DELETE FROM notices WHERE id = ? AND enabled = 0").bind(1, id).run();
    if (db_.changes() > 0) return Change::Done;
    return whyUnchanged(id);
}

// Takes no lock itself: the caller must already hold it, or the notice could be switched or
// deleted between the two statements. An id that still exists can only have failed the enabled = 0
// condition.
NoticeStore::Change NoticeStore::whyUnchanged(std::string_view id) {
    const bool exists = db_.prepare("SELECT 1 FROM notices WHERE id = ?").bind(1, id).step();
    return exists ? Change::SwitchedOn : Change::NotFound;
}

bool NoticeStore::setEnabled(std::string_view id, bool enabled) {
    auto lock = db_.lock();
    db_.prepare("UPDATE notices SET enabled = ? WHERE id = ?")
        .bind(1, static_cast<std::int64_t>(enabled ? 1 : 0))
        .bind(2, id)
        .run();
    // SQLite counts a row whose value stays the same as changed too.
    return db_.changes() > 0;
}

}  // namespace agent_backend
