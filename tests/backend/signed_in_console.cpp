/*
 * Brings up a back end with one account, signs the console in to it and opens a first page;
 * stopping undoes this in an order that respects who still uses what. The preferences are shared
 * by raw pointer, so the store must outlive its registration.
 */
#include "signed_in_console.h"

#include <QTest>

#include "global_config.h"
#include "login/login_view_model.h"
#include "network/http_transport.h"
#include "route_config.h"

using namespace agent;

namespace {

// A sign-in on a busy 2-core machine takes seconds.
constexpr int kSignInTimeoutMs = 20000;

}  // namespace

bool SignedInConsole::start() {
    backend_ = std::make_unique<BackendProcess>();
    if (!backend_->start(0, {QStringLiteral("--demo")})) {
        lastError_ = backend_->lastError();
        return false;
    }
    if (!backend_->addAccount("demo", "demo-pw", true)) {
        lastError_ = QStringLiteral("the demo account could not be added");
        return false;
    }
    backend_->pointConsoleHere();
    GlobalConfig::reload();
    store_ = std::make_unique<PreferencesStore>(directory_.filePath("preferences.ini"));
    RouteConfig::setPreferences(store_.get());

    LoginViewModel login;
    login.setUserName("demo");
    login.setPassword("demo-pw");
    login.proceed();
    // The wait runs the event loop, which lets the sign-in proceed while the local view model is
    // still alive. A share key marks its completion.
    if (!QTest::qWaitFor([] { return RouteConfig::currentShareKey().has_value(); },
                         kSignInTimeoutMs)) {
        lastError_ = QStringLiteral("the sign-in did not finish");
        return false;
    }

    navigator_ = std::make_unique<Navigator>(nullptr);
    navigator_->pushNamed(QStringLiteral("/first"));
    return true;
}

void SignedInConsole::stop() {
    navigator_.reset();
    HttpTransport::clearConnections();
    backend_.reset();
    RouteConfig::clearAll();
    // Unregistered before the store is destroyed, so no dangling pointer stays behind.
    RouteConfig::setPreferences(nullptr);
    store_.reset();
}
