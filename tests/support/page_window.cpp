#include "page_window.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include "app/application_window.h"
#include "app/verified_network_access.h"
#include "core/page_url.h"

void PageWindow::makeEngine(bool verifiedNetwork) {
    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (verifiedNetwork) agent::installVerifiedNetworkAccess(*engine_);
}

void PageWindow::setUp(ConsoleFixture& fixture, bool verifiedNetwork) {
    agent::setUpLookAndLanguage(*QCoreApplication::instance());
    fixture.setUp();
    makeEngine(verifiedNetwork);
}

void PageWindow::tearDown(ConsoleFixture& fixture) {
    dropEngine();
    fixture.tearDown();
}

void PageWindow::open() {
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(1280, 800);
    warnings_ = std::make_unique<WarningCapture>();
}

void PageWindow::close(const std::function<bool(const QString&)>& expected) {
    QStringList messages = warnings_ ? warnings_->messages() : QStringList();
    if (expected) messages.removeIf(expected);
    warnings_.reset();
    page_.reset();
    viewModel_.reset();
    window_.reset();
    if (!QTest::currentTestFailed()) QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void PageWindow::show(const char* source, QObject* viewModel) {
    QQmlComponent component(engine_.get(), agent::pageUrl(source));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    page_.reset(component.createWithInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel)}}));
    // page() is also null when the QML root object is no QQuickItem.
    QVERIFY2(page(), qPrintable(component.errorString()));
    page()->setParentItem(window_->contentItem());
    page()->setSize(window_->size());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void PageWindow::activate() {
    window_->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void PageWindow::settle() {
    // The spy is connected before update(), so the frame requested there is counted.
    QSignalSpy frames(window_.get(), &QQuickWindow::frameSwapped);
    window_->update();
    QTRY_VERIFY(frames.count() > 0);
}

QQuickItem* PageWindow::item(const char* name) const {
    QQuickItem* found = findItem(window_->contentItem(), QLatin1String(name));
    if (!found) found = findItem(page_.get(), QLatin1String(name));
    return found;
}

QObject* PageWindow::object(const char* name) const {
    return findNamed(page_.get(), QLatin1String(name));
}

QObject* PageWindow::popup(const char* name) const {
    return findNamed(window_->contentItem(), QLatin1String(name));
}

QQuickItem* PageWindow::onScreen(const char* name) const {
    QList<QQuickItem*> pending{window_->contentItem()};
    const QRectF windowRect(QPointF(0, 0), window_->size());
    // A match that is hidden or outside does not end the search: an item on a page slid to x =
    // 1280 lies beyond the window's 0 to 1280 range, so the walk goes on to its namesake in view.
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeLast();
        if (next->objectName() == QLatin1String(name) && shownOnScreen(next) &&
            windowRect.contains(next->mapRectToScene(next->boundingRect())))
            return next;
        pending.append(next->childItems());
    }
    return nullptr;
}
