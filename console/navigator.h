// The one application navigator. It owns the stack of pages (named routes and
// full-page forms, each with its view model) and tells the QML StackView what
// to show; the QML side only follows. While no navigator exists, `mounted()`
// is null and navigation goes nowhere.
#pragma once

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/pending.h"

namespace agent {

class Navigator : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppNavigator)
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(QStringList routeNames READ routeNames NOTIFY changed)

  public:
    // No default argument: QML must reach the mounted navigator through create().
    explicit Navigator(QObject* parent);
    ~Navigator() override;

    static Navigator* mounted();
    // QML reaches the mounted navigator as the singleton AppNavigator.
    static Navigator* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // Named routes, resolved by the route table.
    Pending<QVariant> pushNamed(const QString& name, const QVariant& argument = {});
    void replaceNamed(const QString& name, const QVariant& argument = {});
    // A page that is not a named route (a full-page form); takes ownership of
    // the view model, which lives until the page leaves the stack.
    Pending<QVariant> pushPage(const QUrl& source, QObject* viewModel);

    // The QML stack tells which item shows a view model; a view model that
    // leaves the stack then lives until that item is gone (its exit
    // transition still binds to it).
    Q_INVOKABLE void pageShown(QObject* viewModel, QObject* page);

    Q_INVOKABLE void pop(const QVariant& result = {});
    // Pops the page of `viewModel` if it is on top (a form closing itself).
    Q_INVOKABLE void popPage(QObject* viewModel, const QVariant& result = {});

    // True while a route's page and view model are being made: navigation
    // asked for then (a page's first request finding no session signs out)
    // must wait until that page is on the stack.
    bool buildingRoute() const { return building_ > 0; }

    int depth() const { return static_cast<int>(entries_.size()); }
    QStringList routeNames() const;
    QObject* topViewModel() const;
    QUrl topSource() const;

  signals:
    void changed();
    // For the QML StackView: what to push, replace or pop.
    void pushed(const QUrl& source, QObject* viewModel);
    void replaced(const QUrl& source, QObject* viewModel);
    void popped();

  private:
    struct Entry {
        QString name;  // route name, or empty for a plain page
        QUrl source;
        QObject* viewModel = nullptr;
        QPointer<QObject> page;  // the QML item showing it, once known
        Promise<QVariant> result;
    };

    Entry makeNamedEntry(const QString& name, const QVariant& argument);
    void discard(Entry& entry, const QVariant& result);

    std::vector<Entry> entries_;
    int building_ = 0;
};

}  // namespace agent
