/*
 * Keeps one bar on show and a short queue behind it. show() counts a repeated text on the bar that
 * already holds it, else queues it; an empty current_.text means nothing shows, and then show()
 * calls showNext() at once. From then on dismiss() moves the queue forward.
 */
#include "ui/snack_bar_service.h"

#include <QJSEngine>
#include <algorithm>

namespace agent {

SnackBarService& SnackBarService::instance() {
    static SnackBarService* service = new SnackBarService();
    return *service;
}

SnackBarService* SnackBarService::create(QQmlEngine*, QJSEngine*) {
    // create() returns the object every C++ caller uses too, so the QML engine must not delete it
    // when the engine goes.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void SnackBarService::show(const QString& text, int durationMs) {
    history_.append(text);
    if (!current_.text.isEmpty() && current_.text == text) {
        ++current_.count;
        current_.durationMs = std::max(current_.durationMs, durationMs);
        emit currentChanged();
        emit currentRepeated();
        return;
    }
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                      [&](const Bar& bar) { return bar.text == text; });
    if (waiting != waiting_.end()) {
        ++waiting->count;
        waiting->durationMs = std::max(waiting->durationMs, durationMs);
        emit currentChanged();
        return;
    }
    waiting_.append({text, 1, durationMs});
    // The oldest waiting text gives way: what happened last matters most.
    while (waiting_.size() > kMostWaiting) waiting_.removeFirst();
    if (current_.text.isEmpty())
        showNext();
    else
        emit currentChanged();
}

void SnackBarService::dismiss() {
    showNext();
}

void SnackBarService::showNext() {
    // With nothing waiting, a default Bar takes over, and its empty text lets the next show()
    // start at once.
    current_ = waiting_.isEmpty() ? Bar{} : waiting_.takeFirst();
    emit currentChanged();
}

QStringList SnackBarService::waitingTexts() const {
    QStringList texts;
    for (const Bar& bar : waiting_) texts.append(bar.text);
    return texts;
}

void SnackBarService::clearQueue() {
    waiting_.clear();
    current_ = {};
    emit currentChanged();
}

}  // namespace agent
