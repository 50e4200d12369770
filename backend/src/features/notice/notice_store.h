// News notices: a title, a body text, the pictures in display order and
// whether the notice is switched on (shown to users). A switched-on notice
// is neither edited nor deleted: it is switched off first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace agent_backend {

class Database;

struct NoticeFields {
    std::string title;
    std::string content;
    std::vector<std::string> images;  // stored picture names or other addresses
};

struct Notice {
    std::string id;
    NoticeFields fields;
    bool enabled = false;
};

class NoticeStore {
  public:
    explicit NoticeStore(Database& db);

    // In creation order.
    std::vector<Notice> list();
    std::optional<Notice> find(std::string_view id);
    bool isEmpty();

    // A new notice starts switched off unless told otherwise.
    Notice add(const NoticeFields& fields, bool enabled = false);

    enum class Change { Done, NotFound, SwitchedOn };
    // Only a switched-off notice changes; the check and the change are one step.
    Change update(std::string_view id, const NoticeFields& fields);
    Change remove(std::string_view id);
    // False for an unknown id.
    bool setEnabled(std::string_view id, bool enabled);

  private:
    // The outcome of a change to a switched-off notice that touched no row.
    Change whyUnchanged(std::string_view id);

    Database& db_;
};

}  // namespace agent_backend
