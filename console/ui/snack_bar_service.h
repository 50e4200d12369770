// The one way pages show a snack bar: C++ asks, the QML host shows.
#pragma once

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

#include <QObject>
#include <QStringList>

namespace agent {

class SnackBarService : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SnackBar)
    QML_SINGLETON

  public:
    static constexpr int kDefaultDurationMs = 4000;

    static SnackBarService& instance();
    static SnackBarService* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE void show(const QString& text, int durationMs = kDefaultDurationMs);

    // Every text shown so far, oldest first (for tests and diagnosis).
    QStringList history() const { return history_; }
    QString last() const { return history_.isEmpty() ? QString() : history_.last(); }
    void clearHistory() { history_.clear(); }

  signals:
    void requested(const QString& text, int durationMs);

  private:
    // Not default-constructible for QML: Qt 6.4 prefers a public default
    // constructor to create(), and QML would get a service of its own.
    SnackBarService() : QObject(nullptr) {}
    QStringList history_;
};

// Shorthand for pages.
inline void showSnackBar(const QString& text) {
    SnackBarService::instance().show(text);
}

}  // namespace agent
