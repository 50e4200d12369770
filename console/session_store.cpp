// The session half of RouteConfig.
#include "agent_security/agent_security.h"
#include "logging.h"
#include "navigator.h"
#include "route_config.h"
#include "security/ecdh.h"

namespace agent {
namespace {

const QString kTokenKey = QStringLiteral("token");
const QString kSecretKey = QStringLiteral("secret");

PreferencesStore* store = nullptr;

// The key and its crypt change together, in one step.
struct SessionKey {
    std::optional<QString> shareKey;
    std::shared_ptr<const AesGcmCrypt> crypt;
};
SessionKey current;

void setKey(const QString& key) {
    current = SessionKey{key, std::make_shared<const AesGcmCrypt>(key)};
}

QString readStored(const QString& key) {
    if (store == nullptr) return QString();
    return security::transformReadProp(store->value(key));
}

// Two requests rejected together must not stack two login pages.
void showLoginPage() {
    Navigator* navigator = Navigator::mounted();
    if (navigator != nullptr &&
        navigator->routeNames().value(navigator->depth() - 1) != kLoginRoute)
        navigator->pushNamed(kLoginRoute);
}

}  // namespace

void RouteConfig::setPreferences(PreferencesStore* preferences) {
    store = preferences;
}
PreferencesStore* RouteConfig::preferences() {
    return store;
}

QString RouteConfig::token() {
    reload();
    return readStored(kTokenKey);
}

void RouteConfig::reload() {
    const QString key = readStored(kSecretKey);
    if (!key.isEmpty()) setKey(key);
}

void RouteConfig::storeToken(const QString& token) {
    if (store != nullptr) store->setValue(kTokenKey, security::transformWriteProp(token));
}

void RouteConfig::storeShareKey(const QString& key) {
    current.shareKey = key;
    if (store != nullptr) store->setValue(kSecretKey, security::transformWriteProp(key));
    current.crypt = std::make_shared<const AesGcmCrypt>(key);
}

void RouteConfig::clearAll() {
    try {
        ECDH::releaseInstance();
    } catch (const std::exception& error) {
        qCCritical(lcSession) << "releasing the key agreement failed:" << error.what();
    }
    if (store != nullptr) store->clear();
    current = SessionKey{};
}

void RouteConfig::callLogout() {
    clearAll();
    Navigator* navigator = Navigator::mounted();
    if (navigator == nullptr) return;
    // A page being made for a route may sign out from its constructor (its
    // first request found no session): the login page goes above that page
    // once it is on the stack.
    if (navigator->buildingRoute()) {
        QMetaObject::invokeMethod(navigator, &showLoginPage, Qt::QueuedConnection);
        return;
    }
    showLoginPage();
}

std::optional<QString> RouteConfig::currentShareKey() {
    return current.shareKey;
}
std::shared_ptr<const AesGcmCrypt> RouteConfig::currentCrypt() {
    return current.crypt;
}

}  // namespace agent
