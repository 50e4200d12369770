// Keeps the window's size and position in the window state as they change:
// a move or resize is saved once it has rested for a moment (a drag makes
// hundreds of changes), and saveNow() saves at once (the console quits).
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace agent {

class GeometryKeeper : public QObject {
    Q_OBJECT

  public:
    // How long a geometry rests before it is saved.
    static constexpr int kRestMs = 500;

    explicit GeometryKeeper(QQuickWindow* window, QObject* parent = nullptr);

    void saveNow();

    // The geometry remembered from an earlier run, or an invalid rectangle.
    static QRect saved();

  private:
    QPointer<QQuickWindow> window_;
    QTimer rest_;
};

}  // namespace agent
