/*
 * Gives QML one process-wide object that keeps the last picture folder in window_state. remember
 * stores a folder and signals the change; folder checks the stored path on disk at each read, so a
 * deleted folder gives way to the pictures folder, and that one to the home folder.
 */
#include "ui/picture_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QStandardPaths>

#include "core/window_state.h"

namespace agent {
namespace {

const QString kFolderKey = QStringLiteral("pictures/lastFolder");

}  // namespace

PictureFolder& PictureFolder::instance() {
    static PictureFolder* folder = new PictureFolder;  // lives as long as the process
    return *folder;
}

PictureFolder* PictureFolder::create(QQmlEngine*, QJSEngine*) {
    // Without C++ ownership the QML engine could delete the shared object.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QUrl PictureFolder::folder() const {
    const QString remembered = window_state::value(kFolderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return QUrl::fromLocalFile(remembered);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

QStringList PictureFolder::nameFilters() const {
    return {QStringLiteral("图片 (*.png *.jpg *.jpeg *.gif *.bmp *.webp)")};
}

void PictureFolder::remember(const QUrl& chosenFile) {
    // Other URLs have no local folder to store.
    if (!chosenFile.isLocalFile()) return;
    window_state::setValue(kFolderKey, QFileInfo(chosenFile.toLocalFile()).absolutePath());
    emit folderChanged();
}

}  // namespace agent
