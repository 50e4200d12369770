// The view model of a page that reads no data: only its title. The home
// page's own pages (home, user management, express) use it, and so do the
// placeholders of pages still to come.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace agent {

class StaticPageViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows it")
    Q_PROPERTY(QString title READ title CONSTANT)

  public:
    explicit StaticPageViewModel(QString title, QObject* parent = nullptr)
        : QObject(parent), title_(std::move(title)) {}

    QString title() const { return title_; }

  private:
    QString title_;
};

}  // namespace agent
