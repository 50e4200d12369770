#include "notice/notice_manager_page_view_model.h"

#include <QPointer>
#include <QTimer>

#include "core/page_url.h"
#include "global_config.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "page/complete_entity.h"
#include "page/form_view_model.h"
#include "page/page_actions.h"
#include "page/page_log.h"
#include "page/send_action.h"
#include "ui/snack_bar_service.h"

namespace agent {

NoticeManagerPageViewModel::NoticeManagerPageViewModel(QObject* parent)
    : ListPageViewModel({"noticeId", "title", "content", "enable", "images"},
                        QStringLiteral("还没有新闻"), parent) {
    table()->setColumns(
        {{"title", QStringLiteral("标题"), true}, {"content", QStringLiteral("内容")}});
    setShows(DataKind::Notices);
    reload();
}

QUrl NoticeManagerPageViewModel::formSource() {
    return pageUrl(u"notice/NoticeNewOrEditPage.qml");
}

QList<QVariantList> NoticeManagerPageViewModel::rowsOf(const Resp& resp) {
    notices_ = readCompleteList<NoticeInfoRespondEntity>(resp.result);
    QList<QVariantList> rows;
    rows.reserve(notices_.size());
    for (const NoticeInfoRespondEntity& notice : notices_) {
        QStringList addresses;
        addresses.reserve(notice.images.size());
        for (const QString& image : notice.images) addresses.append(GlobalConfig::imageUri(image));
        rows.append({notice.id, notice.title, notice.content, notice.enable, addresses});
    }
    return rows;
}

void NoticeManagerPageViewModel::changeState(const QString& rowKey, bool state) {
    const NoticeInfoRespondEntity* notice = recordOf(notices_, rowKey);
    if (!notice || !actions()->claim(rowKey)) return;
    startSend([&] { return noticeApi_.changeNoticeState(notice->id, state); })
        .handle(
            this,
            [this, rowKey](const Resp& resp) {
                actions()->finish(rowKey, resp.success, RowActions::AfterSuccess::UntilReload);
                if (!resp.success) return showSnackBar(resp.message);
                changedHere();
                QTimer::singleShot(kSwitchReloadDelayMs, this, [this] { reloadThenConfirm(); });
            },
            [this, rowKey](const QString& error) {
                actions()->finish(rowKey, false, RowActions::AfterSuccess::UntilReload);
                qCCritical(lcPage).noquote() << "switching a notice failed:" << error;
                showSnackBar(Resp::busy().message);
            });
}

// The switch's success is told once the list shows it.
void NoticeManagerPageViewModel::reloadThenConfirm() {
    connect(
        this, &ListPageViewModel::answered, this, [] { showSnackBar(operationSucceededText()); },
        Qt::SingleShotConnection);
    reload();
}

bool NoticeManagerPageViewModel::deleteNotice(const QString& rowKey) {
    const NoticeInfoRespondEntity* notice = recordOf(notices_, rowKey);
    if (!notice || !actions()->claim(rowKey)) return false;
    const auto finished = [this, rowKey](bool success) {
        actions()->finish(rowKey, success, RowActions::AfterSuccess::Done);
        emit deleteFinished(rowKey);
    };
    startSend([&] { return noticeApi_.deleteNotice(notice->id); })
        .handle(
            this,
            [this, finished](const Resp& resp) {
                finished(resp.success);
                if (resp.success) {
                    changedHere();
                    reload();
                } else {
                    showSnackBar(operationFailedText());
                }
            },
            [finished](const QString& error) {
                qCCritical(lcPage).noquote() << "deleting a notice failed:" << error;
                finished(false);
                showSnackBar(operationFailedText());
            });
    return true;
}

QString NoticeManagerPageViewModel::deleteQuestion(const QString& rowKey) const {
    const NoticeInfoRespondEntity* notice = recordOf(notices_, rowKey);
    return QStringLiteral("是否删除") + (notice ? notice->title : QString()) + QStringLiteral("？");
}

void NoticeManagerPageViewModel::openCreateForm() {
    openForm(std::nullopt);
}

void NoticeManagerPageViewModel::openEditForm(const QString& rowKey) {
    const NoticeInfoRespondEntity* notice = recordOf(notices_, rowKey);
    if (!notice || notice->enable) return;  // a switched-on notice is switched off first
    openForm(*notice);
}

void NoticeManagerPageViewModel::openForm(std::optional<NoticeInfoRespondEntity> notice) {
    openFormPage(formSource(), new NoticeNewOrEditPageViewModel(
                                   std::move(notice), NoticeApiMixin::submitThrough(client_),
                                   reloadAfterSubmit()));
}

}  // namespace agent
