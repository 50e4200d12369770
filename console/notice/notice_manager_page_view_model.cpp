#include "notice/notice_manager_page_view_model.h"

#include "core/page_url.h"
#include "global_config.h"
#include "home/dashboard_feed.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "page/complete_entity.h"
#include "page/form_view_model.h"
#include "page/page_actions.h"

namespace agent {

NoticeManagerPageViewModel::NoticeManagerPageViewModel(QObject* parent)
    : ListPageViewModel({"noticeId", "title", "content", "enable", "images"},
                        QStringLiteral("还没有新闻"), parent) {
    table()->setColumns(
        {{"title", QStringLiteral("标题"), true}, {"content", QStringLiteral("内容")}});
    table()->setFilters({onOffFilter("enable", QStringLiteral("显示状态"), QStringLiteral("已开启"),
                                     QStringLiteral("已关闭"))});
    setShows(DataKind::Notices);
    reload();
}

QUrl NoticeManagerPageViewModel::formSource() {
    return pageUrl(u"notice/NoticeNewOrEditPage.qml");
}

QList<QVariantList> NoticeManagerPageViewModel::rowsOf(const Resp& resp) {
    notices_ = readCompleteList<NoticeInfoRespondEntity>(resp.result);
    publishListFacts(notices_);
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
    if (!notice) return;
    // The switch's success is told once the list shows it.
    reloadAfterSwitch(
        this, rowKey, [&] { return noticeApi_.changeNoticeState(notice->id, state); },
        SwitchConfirmed::WhenListShown);
}

bool NoticeManagerPageViewModel::deleteNotice(const QString& rowKey) {
    const NoticeInfoRespondEntity* notice = recordOf(notices_, rowKey);
    if (!notice) return false;
    return reloadAfterChange(
        this, rowKey, [&] { return noticeApi_.deleteNotice(notice->id); },
        {.success = QString(), .failure = operationFailedText()},
        [this, rowKey] { emit deleteFinished(rowKey); });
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
