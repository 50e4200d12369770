// A console page in a real window, as the QML tests drive it with mouse and
// keys: the QML engine, a 1280 by 800 window with every QML warning caught,
// the page made from its QML file over its view model, and the ways a test
// reaches the items on screen.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "console_fixture.h"
#include "quick_test_helpers.h"

class PageWindow {
  public:
    // For initTestCase: the console's look and language, the fixture, and the
    // engine (see makeEngine).
    void setUp(ConsoleFixture& fixture, bool verifiedNetwork);
    // For cleanupTestCase: the engine goes before the fixture's back end.
    void tearDown(ConsoleFixture& fixture);

    // The engine with the console's QML module. Most tests make it once in
    // initTestCase, as the console has one engine for its life: the picture
    // cache is shared by engines, and a picture still loading when its
    // engine goes stays "loading" for the engines that follow. Pages that
    // load pictures over TLS want `verifiedNetwork`.
    void makeEngine(bool verifiedNetwork);
    void dropEngine() { engine_.reset(); }

    // For init: a fresh window; the warnings are caught from here on.
    void open();
    // For cleanup: unless the test failed already, fails it when QML warned
    // (but for the messages `expected` accepts); then the page goes before
    // its view model, which the console keeps longer, and then the window.
    void close(const std::function<bool(const QString&)>& expected = {});

    // A view model that lives until close(), made here or handed over.
    template <class ViewModel, class... Args>
    ViewModel& own(Args&&... args) {
        auto* viewModel = new ViewModel(std::forward<Args>(args)...);
        viewModel_.reset(viewModel);
        return *viewModel;
    }
    void adopt(QObject* viewModel) { viewModel_.reset(viewModel); }

    // Makes the page from its file under the console's QML module with the
    // view model, fills the window with it and waits until it is exposed.
    void show(const char* source, QObject* viewModel);
    // Drops the page; the view model stays, so a page can be made again.
    void closePage() { page_.reset(); }
    // Keys and shortcuts go to the active window.
    void activate();
    // Waits for one more frame, after the pictures in view have settled.
    void settle();

    QQuickWindow* window() const { return window_.get(); }
    QQuickItem* page() const { return qobject_cast<QQuickItem*>(page_.get()); }
    // The item of that name in the window (popups included), else on the page.
    QQuickItem* item(const char* name) const;
    // Any object of that name on the page: dialogs and sheets are no items.
    QObject* object(const char* name) const;
    // Any object of that name in the window, such as a popup of a dialog.
    QObject* popup(const char* name) const;
    // The visible item of that name lying wholly inside the window (pages
    // beside the current one hold items of the same names), or null.
    QQuickItem* onScreen(const char* name) const;

  private:
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QObject> viewModel_;
    std::unique_ptr<QObject> page_;
    std::unique_ptr<WarningCapture> warnings_;
};
