// The full-page form that creates or edits a news notice: a title, a body
// text and at least one picture. Stored pictures (addresses) stay as they
// are; picked files are uploaded in one request when the form is submitted,
// and their addresses follow the stored ones. A failed upload, or a picked
// file that cannot be read, stops the submit: nothing is sent and the form
// stays as it was.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <optional>

#include "entity/notice_info_respond_entity.h"
#include "network/authed_http_client.h"
#include "notice/notice_api_mixin.h"
#include "page/form_view_model.h"

namespace agent {

class NoticeNewOrEditPageViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the notice list")

    Q_PROPERTY(bool editMode READ editMode CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(agent::FormField* titleField READ titleField CONSTANT)
    Q_PROPERTY(agent::FormField* contentField READ contentField CONSTANT)
    // The pictures in order: stored addresses and picked local paths.
    Q_PROPERTY(QStringList images READ images NOTIFY imagesChanged)
    // Where each picture shows from (a network address or a local file URL).
    Q_PROPERTY(QVariantList imageUrls READ imageUrls NOTIFY imagesChanged)

  public:
    NoticeNewOrEditPageViewModel(std::optional<NoticeInfoRespondEntity> notice, NoticeSubmit submit,
                                 RespHandler onResult, QObject* parent = nullptr);

    bool editMode() const { return notice_.has_value(); }
    QString pageTitle() const;
    FormField* titleField() const { return title_; }
    FormField* contentField() const { return content_; }
    QStringList images() const { return images_; }
    QVariantList imageUrls() const;

    void setTitle(const QString& title) { title_->edit(title); }
    void setContent(const QString& content) { content_->edit(content); }

    // Appends a picked file; an empty address (the picker was cancelled)
    // changes nothing.
    Q_INVOKABLE void addImage(const QUrl& file);
    // Removes every picture equal to the one at `index`.
    Q_INVOKABLE void removeImage(int index);

    // Validates, uploads the picked files, then submits. False when nothing
    // is on its way (the reason is on screen, or a submit runs or is done).
    bool submit() override;

  signals:
    void imagesChanged();

  protected:
    // The pictures differ from the ones the form started with.
    bool choicesChanged() const override;
    // A saved notice closes the page and shows in the reloaded list; no
    // message.
    bool showsSuccessMessage() const override { return false; }

  private:
    std::optional<NoticeInfoRespondEntity> notice_;
    NoticeSubmit submit_;
    AuthedHttpClient client_;  // for the upload
    FormField* title_;
    FormField* content_;
    bool submitted_ = false;  // the body is checked from the first submit on
    QStringList images_;
};

// Whether a picture of the form is stored already (an address) rather than a
// picked file still to upload.
bool isPictureAddress(const QString& image);

}  // namespace agent
