// The news notice list ("站内新闻管理"): every notice with its full text and
// its pictures, its on/off switch, and the way to edit, delete and create.
// A switched-on notice can be neither edited nor deleted.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>
#include <QUrl>

#include "entity/notice_info_respond_entity.h"
#include "network/authed_http_client.h"
#include "notice/notice_api_mixin.h"
#include "page/list_page_view_model.h"

namespace agent {

class NoticeManagerPageViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

  public:
    // Rows: noticeId, title, content, enable, images (the picture addresses
    // to load, in order). Starts the first list request at once.
    explicit NoticeManagerPageViewModel(QObject* parent = nullptr);

    const QList<NoticeInfoRespondEntity>& notices() const { return notices_; }

    // Rows are named by their rowKey.
    // Sends the switch's new value. The switch keeps showing the stored value
    // until the list reloads: on success 200 ms later, and "操作成功" shows once
    // the new list is in; on failure the answer's message shows.
    Q_INVOKABLE void changeState(const QString& rowKey, bool state);
    // After the user confirmed; deleteFinished tells the dialog that asked.
    // False when nothing was sent (that notice's deletion is on its way or
    // done).
    Q_INVOKABLE bool deleteNotice(const QString& rowKey);
    // The text of the delete dialog for the row: "是否删除" + title + "？".
    Q_INVOKABLE QString deleteQuestion(const QString& rowKey) const;
    Q_INVOKABLE void openCreateForm();
    Q_INVOKABLE void openEditForm(const QString& rowKey);

    static QUrl formSource();

  signals:
    // The delete request of the row completed (whatever its outcome).
    void deleteFinished(const QString& rowKey);

  protected:
    Pending<Resp> fetch() override { return noticeApi_.notices(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    void openForm(std::optional<NoticeInfoRespondEntity> notice);

    AuthedHttpClient client_;
    NoticeApiMixin noticeApi_{client_};
    QList<NoticeInfoRespondEntity> notices_;
};

}  // namespace agent
