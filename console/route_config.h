// RouteConfig: the named routes with the first-screen rule. Its session half
// is the session store it extends, so RouteConfig::token() and the like read
// as one type to the pages.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "core/session_store.h"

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

class RouteConfig : public SessionStore {
  public:
    // --- Routing ---
    // The page for a route; unknown names (and "/hospital" without an
    // argument) give the unknown-route page. "/login" removes "token" first.
    static RoutePage generateRoute(const QString& name, const QVariant& argument = {});
    // "/home" with a stored token and shared key, otherwise "/login".
    static QString initialRouteName();
    static QUrl unknownRouteSource();
};

}  // namespace agent
