#include "page/page_actions.h"

#include <QTimer>

#include "page/list_page_view_model.h"
#include "page/page_log.h"
#include "page/row_actions.h"
#include "page/send_action.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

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

void reloadAfterChange(ListPageViewModel* page, const QString& key, const SendChange& change,
                       const ChangeTexts& texts) {
    RowActions* actions = page->actions();
    if (!actions->claim(key)) return;
    startSend(change).handle(
        page,
        [page, key, texts](const Resp& resp) {
            page->actions()->finish(key, resp.success, RowActions::AfterSuccess::Done);
            if (resp.success) {
                page->changedHere();
                page->reload();
                say(texts.success, resp.message);
            } else {
                say(texts.failure, resp.message);
            }
        },
        [page, key, texts](const QString& error) {
            page->actions()->finish(key, false, RowActions::AfterSuccess::Done);
            qCCritical(lcPage).noquote() << "a change failed:" << error;
            say(texts.failure, Resp::busy().message);
        });
}

void reloadAfterSwitch(ListPageViewModel* page, const QString& key, const SendChange& change) {
    if (!page->actions()->claim(key)) return;
    startSend(change).handle(
        page,
        [page, key](const Resp& resp) {
            page->actions()->finish(key, resp.success, RowActions::AfterSuccess::UntilReload);
            if (!resp.success) return showSnackBar(resp.message);
            page->changedHere();
            QTimer::singleShot(kSwitchReloadDelayMs, page, [page] {
                page->reload();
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
