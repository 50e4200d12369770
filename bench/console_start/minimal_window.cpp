// The yardstick of the start benchmark: an empty Qt Quick Controls window in
// the Material style, of the console's size, with one line of Chinese text.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "app/start_probe.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 1280
            height: 800
            visible: true
            Label { anchors.centerIn: parent; text: "登录" }
        }
    )");
    if (engine.rootObjects().isEmpty()) return 1;
    agent::installStartProbe(qobject_cast<QQuickWindow*>(engine.rootObjects().first()));
    return app.exec();
}
