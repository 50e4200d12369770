#include "notice/notice_new_or_edit_page_view_model.h"

#include <QFileInfo>

#include "page/page_log.h"
#include "page/picture_upload.h"
#include "page/validators.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

const QString kNoPicture = QStringLiteral("请添加图片");
const QString kUploadFailed = QStringLiteral("图片上传失败，新闻未提交，请重试");

// A picked file that cannot be read would fail the upload: say which one.
std::optional<QString> firstUnreadable(const QStringList& files) {
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A missing file and a folder both fail isFile. The name alone is returned, without its
        // path, because it goes into the message on screen.
        if (!info.isFile() || !info.isReadable()) return info.fileName();
    }
    return std::nullopt;
}

// Every picked file must come back as an address: a partial upload would
// drop pictures without a word.
Pending<QStringList> uploadAll(const AuthedHttpClient& client, const QStringList& files,
                               UploadProgress progress) {
    const qsizetype expected = files.size();
    return uploadPictures(client, files, std::move(progress))
        .then(nullptr, [expected](const QStringList& addresses) {
            if (addresses.size() != expected)
                throw OperationError(QStringLiteral("the upload stored %1 of %2 pictures")
                                         .arg(addresses.size())
                                         .arg(expected));
            return addresses;
        });
}

}  // namespace

// Looks at the prefix alone, so "https" addresses match as well.
bool isPictureAddress(const QString& image) {
    return image.startsWith(QLatin1String("http"));
}

NoticeNewOrEditPageViewModel::NoticeNewOrEditPageViewModel(
    std::optional<NoticeInfoRespondEntity> notice, NoticeSubmit submit, RespHandler onResult,
    QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      notice_(std::move(notice)),
      submit_(std::move(submit)),
      title_(addField(notice_ ? notice_->title : QString(),
                      validators::requiredText(QStringLiteral("请输入新闻标题")))),
      // The body is checked on submit only: until then an edit shows no error.
      content_(
          addField(notice_ ? notice_->content : QString(),
                   [this, required = validators::requiredText(QStringLiteral("请输入新闻正文"))](
                       const QString& text) { return submitted_ ? required(text) : QString(); })) {
    if (notice_) images_ = notice_->images;
    // Added or removed pictures are an edit as a typed field is.
    connect(this, &NoticeNewOrEditPageViewModel::imagesChanged, this, &FormViewModel::dirtyChanged);
}

bool NoticeNewOrEditPageViewModel::choicesChanged() const {
    return images_ != (notice_ ? notice_->images : QStringList());
}

QString NoticeNewOrEditPageViewModel::pageTitle() const {
    return editMode() ? QStringLiteral("编辑新闻消息") : QStringLiteral("新建新闻消息");
}

// Keeps the order and length of images_, so a position in this list is also the index that
// removeImage expects.
QVariantList NoticeNewOrEditPageViewModel::imageUrls() const {
    QVariantList urls;
    urls.reserve(images_.size());
    for (const QString& image : images_)
        urls.append(isPictureAddress(image) ? QUrl(image) : QUrl::fromLocalFile(image));
    return urls;
}

void NoticeNewOrEditPageViewModel::addImage(const QUrl& file) {
    if (file.isEmpty()) return;
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    qCDebug(lcPage).noquote() << "picture picked:" << path;
    images_.append(path);
    emit imagesChanged();
}

void NoticeNewOrEditPageViewModel::removeImage(int index) {
    if (index < 0 || index >= images_.size()) return;
    const QString removed = images_.at(index);
    // Works by value: with pictures a, b, a, removing index 0 leaves just b.
    images_.removeAll(removed);
    emit imagesChanged();
}

bool NoticeNewOrEditPageViewModel::submit() {
    if (submitting()) return false;
    submitted_ = true;
    if (!validateAll()) return false;
    if (images_.isEmpty()) {
        showSnackBar(kNoPicture);
        return false;
    }
    QStringList addresses;
    QStringList files;
    for (const QString& image : images_)
        (isPictureAddress(image) ? addresses : files).append(image);
    if (const std::optional<QString> unreadable = firstUnreadable(files)) {
        showSnackBar(QStringLiteral("无法读取图片：") + *unreadable);
        return false;
    }
    if (!beginCommit()) return false;

    const Pending<QStringList> uploaded =
        files.isEmpty() ? Pending<QStringList>::resolved({})
                        : showUploadProgress([this, &files](UploadProgress progress) {
                              return uploadAll(client_, files, std::move(progress));
                          });
    std::optional<QString> id;
    if (notice_) id = notice_->id;
    commitAfter(
        uploaded, kUploadFailed,
        [this, id, addresses, title = title_->text(), content = content_->text()](
            const QStringList& added) { return submit_(id, title, content, addresses + added); });
    return true;
}

}  // namespace agent
