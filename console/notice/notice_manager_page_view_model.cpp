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
namespace {

const NoticeInfoRespondEntity* findNotice(const QList<NoticeInfoRespondEntity>& notices,
                                          const QString& id) {
    for (const NoticeInfoRespondEntity& notice : notices)
        if (notice.id == id) return &notice;
    return nullptr;
}

}  // namespace

NoticeManagerPageViewModel::NoticeManagerPageViewModel(QObject* parent)
    : ListPageViewModel({"noticeId", "title", "content", "enable", "images"},
                        QStringLiteral("还没有新闻"), parent) {
    table()->setColumns({{"title", QStringLiteral("标题"), true}, {"content", QStringLiteral("内容")}});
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

void NoticeManagerPageViewModel::changeState(const QString& noticeId, bool state) {
    if (!actions()->claim(noticeId)) return;
    startSend([&] { return noticeApi_.changeNoticeState(noticeId, state); })
        .handle(
            this,
            [this, noticeId](const Resp& resp) {
                actions()->finish(noticeId, resp.success, RowActions::AfterSuccess::UntilReload);
                if (!resp.success) return showSnackBar(resp.message);
                changedHere();
                QTimer::singleShot(kSwitchReloadDelayMs, this, [this] { reloadThenConfirm(); });
            },
            [this, noticeId](const QString& error) {
                actions()->finish(noticeId, false, RowActions::AfterSuccess::UntilReload);
                qCCritical(lcPage).noquote() << "switching a notice failed:" << error;
                showSnackBar(Resp::busy().message);
            });
}

// The switch's success is told once the list shows it.
void NoticeManagerPageViewModel::reloadThenConfirm() {
    connect(
        this, &ListPageViewModel::answered, this,
        [] { showSnackBar(operationSucceededText()); }, Qt::SingleShotConnection);
    reload();
}

bool NoticeManagerPageViewModel::deleteNotice(const QString& noticeId) {
    if (!actions()->claim(noticeId)) return false;
    const auto finished = [this, noticeId](bool success) {
        actions()->finish(noticeId, success, RowActions::AfterSuccess::Done);
        emit deleteFinished(noticeId);
    };
    startSend([&] { return noticeApi_.deleteNotice(noticeId); })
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

QString NoticeManagerPageViewModel::deleteQuestion(const QString& noticeId) const {
    const NoticeInfoRespondEntity* notice = findNotice(notices_, noticeId);
    return QStringLiteral("是否删除") + (notice ? notice->title : QString()) +
           QStringLiteral("？");
}

void NoticeManagerPageViewModel::openCreateForm() {
    openForm(std::nullopt);
}

void NoticeManagerPageViewModel::openEditForm(const QString& noticeId) {
    const NoticeInfoRespondEntity* notice = findNotice(notices_, noticeId);
    if (!notice || notice->enable) return;  // a switched-on notice is switched off first
    openForm(*notice);
}

void NoticeManagerPageViewModel::openForm(std::optional<NoticeInfoRespondEntity> notice) {
    openFormPage(formSource(), new NoticeNewOrEditPageViewModel(
                                   std::move(notice), NoticeApiMixin::submitThrough(client_),
                                   reloadAfterSubmit()));
}

}  // namespace agent
