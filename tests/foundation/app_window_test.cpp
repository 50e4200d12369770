// The application frame as a user meets it: title, language, first screen,
// the unknown-route page and the remembered window geometry.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "app/application_window.h"
#include "global_config.h"
#include "preferences_store.h"
#include "route_config.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

bool showsText(QQuickItem* item, const QString& text) {
    if (item->isVisible() && item->property("text").toString() == text) return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return showsText(child, text); });
}

QQuickWindow* windowOf(ApplicationWindow& app) {
    return qobject_cast<QQuickWindow*>(app.engine().rootObjects().value(0));
}

}  // namespace

class AppWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<PreferencesStore> store_;
    QStringList warnings_;

private slots:
    void initTestCase() {
        store_ = std::make_unique<PreferencesStore>(dir_.filePath("preferences.ini"));
        RouteConfig::setPreferences(store_.get());
    }

    void titleLanguageAndFirstScreen() {
        ApplicationWindow app;
        QObject::connect(&app.engine(), &QQmlEngine::warnings, this,
                         [this](const QList<QQmlError>& errors) {
                             for (const auto& e : errors) warnings_ << e.toString();
                         });
        QVERIFY(app.show());
        QQuickWindow* window = windowOf(app);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("代办服务管理"));
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(app.navigator().routeNames(), QStringList{kLoginRoute});
        QTRY_VERIFY(showsText(window->contentItem(), QStringLiteral("登录")));
        QVERIFY2(warnings_.isEmpty(), qPrintable(warnings_.join('\n')));
    }

    void unknownRoutesShowTheNotFoundPage() {
        ApplicationWindow app;
        QVERIFY(app.show());
        app.navigator().pushNamed("/hospital");
        QTRY_VERIFY(showsText(windowOf(app)->contentItem(), QStringLiteral("页面找不到啦！")));
    }

    // The geometry is state of its own: the user's settings file, comments
    // and all, is never written.
    void theWindowRemembersItsGeometry() {
        const QString settingsPath = GlobalConfig::settingsFilePath();
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        const QByteArray settings = "; the console's settings, by hand\n[General]\nport=443\n";
        {
            QFile file(settingsPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        {
            ApplicationWindow app;
            QVERIFY(app.show());
            windowOf(app)->setGeometry(40, 50, 1000, 700);
        }
        ApplicationWindow app;
        QVERIFY(app.show());
        QCOMPARE(windowOf(app)->size(), QSize(1000, 700));
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings);
    }
};

QTEST_MAIN(AppWindowTest)
#include "app_window_test.moc"
