// The one way pages show a snack bar: C++ asks, the QML host shows. The
// service keeps the queue: a text asked for again while it shows or waits is
// counted on it rather than queued again, and at most a few distinct texts
// wait (the oldest waiting one gives way), so a burst of failures never
// replays for half a minute.
#pragma once

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

#include <QList>
#include <QObject>
#include <QStringList>

namespace agent {

class SnackBarService : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SnackBar)
    QML_SINGLETON

    // The snack bar on show: "" while none is.
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentChanged)
    // How often its text was asked for while it showed or waited.
    Q_PROPERTY(int currentCount READ currentCount NOTIFY currentChanged)
    Q_PROPERTY(int currentDurationMs READ currentDurationMs NOTIFY currentChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY currentChanged)

  public:
    static constexpr int kDefaultDurationMs = 4000;
    // Distinct texts that may wait behind the one on show.
    static constexpr int kMostWaiting = 3;

    static SnackBarService& instance();
    static SnackBarService* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE void show(const QString& text, int durationMs = kDefaultDurationMs);
    // The host's snack bar has had its time: the next waiting one shows.
    Q_INVOKABLE void dismiss();

    QString currentText() const { return current_.text; }
    int currentCount() const { return current_.count; }
    int currentDurationMs() const { return current_.durationMs; }
    int waitingCount() const { return static_cast<int>(waiting_.size()); }
    // The texts waiting, next first (for tests).
    QStringList waitingTexts() const;

    // Every text asked for so far, oldest first, repeats included (for tests
    // and diagnosis).
    QStringList history() const { return history_; }
    QString last() const { return history_.isEmpty() ? QString() : history_.last(); }
    void clearHistory() { history_.clear(); }
    // Drops what shows and waits (tests start clean with it).
    void clearQueue();

  signals:
    void currentChanged();
    // The text on show was asked for again: the host shows it for its whole
    // time again.
    void currentRepeated();

  private:
    struct Bar {
        QString text;
        int count = 0;
        int durationMs = 0;
    };

    // Not default-constructible for QML: Qt 6.4 prefers a public default
    // constructor to create(), and QML would get a service of its own.
    SnackBarService() : QObject(nullptr) {}
    void showNext();

    Bar current_;
    QList<Bar> waiting_;
    QStringList history_;
};

// Shorthand for pages.
inline void showSnackBar(const QString& text) {
    SnackBarService::instance().show(text);
}

}  // namespace agent
