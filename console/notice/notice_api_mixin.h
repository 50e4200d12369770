// The notice operations the notice pages reach through the list page's
// client. Forwards only, choosing between create and edit.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "network/authed_http_client.h"

namespace agent {

// What the notice form sends: the id (none when creating), the title, the
// body text and the picture addresses, in display order.
using NoticeSubmit =
    std::function<Pending<Resp>(const std::optional<QString>& id, const QString& title,
                                const QString& content, const QStringList& images)>;

class NoticeApiMixin {
  public:
    explicit NoticeApiMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> notices() const { return client_.notices(); }
    Pending<Resp> changeNoticeState(const QString& id, bool state) const {
        return client_.changeNoticeState(id, state);
    }
    Pending<Resp> deleteNotice(const QString& id) const { return client_.deleteNotice(id); }
    // Edits with a non-empty id, creates otherwise.
    Pending<Resp> createNewOrEditNotice(const std::optional<QString>& id, const QString& title,
                                        const QString& content, const QStringList& images) const {
        if (id && !id->isEmpty()) return client_.editNotice(*id, title, content, images);
        return client_.createNewNotice(title, content, images);
    }
    // The form's submit over a page's client (copied: the form may outlive the page).
    static NoticeSubmit submitThrough(const AuthedHttpClient& client) {
        return [client](const std::optional<QString>& id, const QString& title,
                        const QString& content, const QStringList& images) {
            return NoticeApiMixin(client).createNewOrEditNotice(id, title, content, images);
        };
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
