// RouteConfig: the named routes with the first-screen rule, and the session
// store (the stored token and shared key, the current crypt, forced logout).
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>
#include <optional>

#include "preferences_store.h"
#include "security/aes_gcm_crypt.h"

namespace agent {

// What a route shows: its QML page and the view model made for it (owned by
// the caller; null for pages without one).
struct RoutePage {
    QUrl source;
    QObject* viewModel = nullptr;
};

inline const QString kHomeRoute = QStringLiteral("/home");
inline const QString kLoginRoute = QStringLiteral("/login");
inline const QString kHospitalRoute = QStringLiteral("/hospital");

class RouteConfig {
  public:
    // --- Routing ---
    // The page for a route; unknown names (and "/hospital" without an
    // argument) give the unknown-route page. "/login" removes "token" first.
    static RoutePage generateRoute(const QString& name, const QVariant& argument = {});
    // "/home" with a stored token and shared key, otherwise "/login".
    static QString initialRouteName();
    static QUrl unknownRouteSource();

    // --- Session store ---
    static void setPreferences(PreferencesStore* store);
    static PreferencesStore* preferences();

    static QString token();
    static void reload();
    static void storeToken(const QString& token);
    static void storeShareKey(const QString& key);
    static void clearAll();
    static void callLogout();

    static std::optional<QString> currentShareKey();
    static std::shared_ptr<const AesGcmCrypt> currentCrypt();
};

}  // namespace agent
