// The folder the picture chooser opens in: the one a picture was last chosen
// from (kept in the window's state between runs), else the user's pictures.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

namespace agent {

class PictureFolder : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PictureFolder)
    QML_SINGLETON

    Q_PROPERTY(QUrl folder READ folder NOTIFY folderChanged)
    // The chooser's filter: the picture types the back end stores.
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)

  public:
    static PictureFolder& instance();
    static PictureFolder* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QUrl folder() const;
    QStringList nameFilters() const;

    // A picture was chosen: its folder is where the chooser opens next.
    Q_INVOKABLE void remember(const QUrl& chosenFile);

  signals:
    void folderChanged();

  private:
    PictureFolder() : QObject(nullptr) {}
};

}  // namespace agent
