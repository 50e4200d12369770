/*
 * Follows up a change request: on success the list page reloads, and on either outcome a snack bar
 * may tell the user. The page is the context of each request and of the delay timer, which ties
 * the callbacks to its life.
 */
#include "page/page_actions.h"

#include <QTimer>

#include "page/list_page_view_model.h"
#include "page/page_log.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

// An unset `fixed` falls back to `message`, while a set but empty one wins and keeps the snack bar
// silent.
void say(const std::optional<QString>& fixed, const QString& message) {
    const QString text = fixed.value_or(message);
    if (!text.isEmpty()) showSnackBar(text);
}

}  // namespace

QString operationSucceededText() {
    return QStringLiteral("操作成功");
}

QString operationFailedText() {
    return QStringLiteral("操作失败");
}

void reloadAfterChange(ListPageViewModel* page, const Pending<Resp>& change,
                       const ChangeTexts& texts) {
    change.handle(
        page,
        [page, texts](const Resp& resp) {
            if (resp.success) {
                page->reload();
                say(texts.success, resp.message);
            } else {
                say(texts.failure, resp.message);
            }
        },
        [texts](const QString& error) {
            // The error detail goes to the log only; the user sees the page's text or the general
            // busy message.
            qCCritical(lcPage).noquote() << "a change failed:" << error;
            say(texts.failure, Resp::busy().message);
        });
}

void reloadAfterSwitch(ListPageViewModel* page, const Pending<Resp>& change) {
    change.handle(
        page,
        [page](const Resp& resp) {
            // A refused switch changed nothing, so no reload is started.
            if (!resp.success) return showSnackBar(resp.message);
            QTimer::singleShot(kSwitchReloadDelayMs, page, [page] {
                page->reload();
                showSnackBar(operationSucceededText());
            });
        },
        [](const QString& error) {
            qCCritical(lcPage).noquote() << "a switch failed:" << error;
            showSnackBar(Resp::busy().message);
        });
}

}  // namespace agent
