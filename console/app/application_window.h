// The application frame: locale, translations, fonts, style, the navigator
// and the QML window that follows it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>
#include <memory>
#include <thread>

#include "app/geometry_keeper.h"
#include "navigator.h"

namespace agent {

// Process-wide look and language; call once before any QML is created.
void setUpLookAndLanguage(QCoreApplication& app);

class ApplicationWindow {
  public:
    ApplicationWindow();
    ~ApplicationWindow();

    // Loads the window and the first screen; false when the QML failed.
    bool show();

    Navigator& navigator() { return navigator_; }
    QQmlApplicationEngine& engine() { return engine_; }

  private:
    QString initialRoute_;
    std::thread sslLoader_;
    Navigator navigator_{nullptr};
    QQmlApplicationEngine engine_;
    QPointer<QQuickWindow> window_;
    // Declared after the engine: it goes first, saving while the window is there.
    std::unique_ptr<GeometryKeeper> geometryKeeper_;
};

}  // namespace agent
