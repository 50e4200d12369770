/*
 * Keeps the page stack and mirrors its changes to QML through signals. Push, replace and pop alter
 * the entries first and emit afterwards, so a slot that reads the depth or the route names sees
 * the new stack. Each entry carries a promise, resolved when its page is discarded, which is how a
 * page's result reaches the code that pushed it. The constructor also registers the handler that
 * brings up the login page after a forced sign-out.
 */
#include "navigator.h"

#include <QJSEngine>

#include "route_config.h"

namespace agent {
namespace {

Navigator* mountedNavigator = nullptr;

// Two requests refused together must not stack two login pages.
void showLoginPage() {
    Navigator* navigator = Navigator::mounted();
    // On an empty stack the index is -1; value() then gives an empty string, so the login page is
    // pushed.
    if (navigator != nullptr &&
        navigator->routeNames().value(navigator->depth() - 1) != kLoginRoute)
        navigator->pushNamed(kLoginRoute);
}

// A forced sign-out shows the login page above the pages already there.
void showLoginAfterSignOut() {
    Navigator* navigator = Navigator::mounted();
    if (navigator == nullptr) return;
    // A page being made for a route may sign out from its constructor (its
    // first request found no session): the login page goes above that page
    // once it is on the stack.
    if (navigator->buildingRoute()) {
        // Queued, so it runs from the event loop after the push under way has finished, and the
        // top page is checked only then.
        QMetaObject::invokeMethod(navigator, &showLoginPage, Qt::QueuedConnection);
        return;
    }
    showLoginPage();
}

}  // namespace

Navigator::Navigator(QObject* parent) : QObject(parent) {
    mountedNavigator = this;
    SessionStore::setSignOutHandler(&showLoginAfterSignOut);
}

Navigator::~Navigator() {
    // A navigator made later may have taken over; its pointer and handler must then stay.
    if (mountedNavigator == this) {
        mountedNavigator = nullptr;
        SessionStore::setSignOutHandler({});
    }
    for (auto& entry : entries_) delete entry.viewModel;
}

Navigator* Navigator::mounted() {
    return mountedNavigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine would own the object its factory returns and delete it itself.
    if (mountedNavigator != nullptr)
        QJSEngine::setObjectOwnership(mountedNavigator, QJSEngine::CppOwnership);
    return mountedNavigator;
}

Navigator::Entry Navigator::makeNamedEntry(const QString& name, const QVariant& argument) {
    // A count, not a flag: if one route is built inside another, the inner end brings 2 back to 1
    // and buildingRoute() stays true.
    ++building_;
    RoutePage page = RouteConfig::generateRoute(name, argument);
    --building_;
    Entry entry;
    entry.name = name;
    entry.source = page.source;
    entry.viewModel = page.viewModel;
    if (entry.viewModel != nullptr) entry.viewModel->setParent(this);
    return entry;
}

Pending<QVariant> Navigator::pushNamed(const QString& name, const QVariant& argument) {
    entries_.push_back(makeNamedEntry(name, argument));
    const Entry& entry = entries_.back();
    emit pushed(entry.source, entry.viewModel);
    emit changed();
    return entry.result.pending();
}

void Navigator::replaceNamed(const QString& name, const QVariant& argument) {
    Entry entry = makeNamedEntry(name, argument);
    if (!entries_.empty()) {
        // Whoever waits on the replaced page gets an invalid QVariant as its result.
        discard(entries_.back(), QVariant());
        entries_.back() = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
    emit replaced(entries_.back().source, entries_.back().viewModel);
    emit changed();
}

Pending<QVariant> Navigator::pushPage(const QUrl& source, QObject* viewModel) {
    Entry entry;
    entry.source = source;
    entry.viewModel = viewModel;
    if (viewModel != nullptr) viewModel->setParent(this);
    entries_.push_back(std::move(entry));
    emit pushed(source, viewModel);
    emit changed();
    return entries_.back().result.pending();
}

void Navigator::pop(const QVariant& result) {
    if (entries_.size() <= 1) return;  // the first page stays
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    emit popped();
    emit changed();
    // Last, so code waiting for the result finds the page already off the stack.
    discard(entry, result);
}

void Navigator::popPage(QObject* viewModel, const QVariant& result) {
    if (!entries_.empty() && entries_.back().viewModel == viewModel) pop(result);
}

void Navigator::pageShown(QObject* viewModel, QObject* page) {
    // Without the null check, a null view model would match every page that has none.
    for (auto& entry : entries_)
        if (viewModel != nullptr && entry.viewModel == viewModel) entry.page = page;
}

void Navigator::discard(Entry& entry, const QVariant& result) {
    entry.result.resolve(result);
    // The QML page binds to it until the end of its exit transition.
    if (entry.viewModel != nullptr) {
        // The page pointer clears itself when the item dies, so an item already gone takes the
        // other branch.
        if (entry.page)
            connect(entry.page, &QObject::destroyed, entry.viewModel, &QObject::deleteLater);
        else
            entry.viewModel->deleteLater();
    }
    entry.viewModel = nullptr;
}

// Bottom page first, with an empty name for a plain page, so positions match the stack.
QStringList Navigator::routeNames() const {
    QStringList names;
    for (const auto& entry : entries_) names << entry.name;
    return names;
}

QObject* Navigator::topViewModel() const {
    return entries_.empty() ? nullptr : entries_.back().viewModel;
}

QUrl Navigator::topSource() const {
    return entries_.empty() ? QUrl() : entries_.back().source;
}

}  // namespace agent
