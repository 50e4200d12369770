#include "page/page_actions.h"

#include "page/list_page_view_model.h"
#include "page/page_log.h"
#include "page/pause_clock.h"
#include "page/row_actions.h"
#include "page/send_action.h"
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

bool reloadAfterChange(ListPageViewModel* page, const QString& key, const SendChange& change,
                       const ChangeTexts& texts, const std::function<void()>& settled) {
    if (!page->actions()->claim(key)) return false;
    startSend(change).handle(
        page,
        [page, key, texts, settled](const Resp& resp) {
            page->actions()->finish(key, resp.success, RowActions::AfterSuccess::Done);
            if (settled) settled();
            if (resp.success) {
                page->changedHere();
                page->reload();
                say(texts.success, resp.message);
            } else {
                say(texts.failure, resp.message);
            }
        },
        [page, key, texts, settled](const QString& error) {
            page->actions()->finish(key, false, RowActions::AfterSuccess::Done);
            if (settled) settled();
            qCCritical(lcPage).noquote() << "a change failed:" << error;
            say(texts.failure, Resp::busy().message);
        });
    return true;
}

void reloadAfterSwitch(ListPageViewModel* page, const QString& key, const SendChange& change,
                       SwitchConfirmed confirmed) {
    if (!page->actions()->claim(key)) return;
    startSend(change).handle(
        page,
        [page, key, confirmed](const Resp& resp) {
            page->actions()->finish(key, resp.success, RowActions::AfterSuccess::UntilReload);
            if (!resp.success) return showSnackBar(resp.message);
            page->changedHere();
            afterPause(kSwitchReloadDelayMs, page, [page, confirmed] {
                if (confirmed == SwitchConfirmed::WhenListShown)
                    QObject::connect(
                        page, &ListPageViewModel::answered, page,
                        [] { showSnackBar(operationSucceededText()); }, Qt::SingleShotConnection);
                page->reload();
                if (confirmed == SwitchConfirmed::WhenReloadAsked)
                    showSnackBar(operationSucceededText());
            });
        },
        [page, key](const QString& error) {
            page->actions()->finish(key, false, RowActions::AfterSuccess::UntilReload);
            qCCritical(lcPage).noquote() << "a switch failed:" << error;
            showSnackBar(Resp::busy().message);
        });
}

}  // namespace agent
