// The routing half of RouteConfig.
#include "route_config.h"

#include "core/page_url.h"
#include "home/home_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "logging.h"
#include "login/login_view_model.h"

namespace agent {
QUrl RouteConfig::unknownRouteSource() {
    return pageUrl("ui/UnknownRoutePage.qml");
}

RoutePage RouteConfig::generateRoute(const QString& name, const QVariant& argument) {
    if (name == kHomeRoute) return {pageUrl("home/HomePage.qml"), new HomeViewModel()};
    if (name == kLoginRoute) {
        // Only the stored token goes. The shared key stays, but without a token initialRouteName
        // picks the login page at the next start.
        if (PreferencesStore* store = preferences()) store->remove(QStringLiteral("token"));
        return {pageUrl("login/LoginPage.qml"), new LoginViewModel()};
    }
    if (name == kHospitalRoute && argument.isValid()) {
        QObject* details = nullptr;
        // An argument of another type still opens the hospital page, with a null view model.
        if (argument.metaType() == QMetaType::fromType<HospitalResponseEntity>())
            details = new HospitalDetailsViewModel(argument.value<HospitalResponseEntity>());
        return {pageUrl("hospital/HospitalDetails.qml"), details};
    }
    return {unknownRouteSource(), nullptr};
}

QString RouteConfig::initialRouteName() {
    QString storedToken;
    try {
        // token() also reloads the stored shared key into memory, so it must run before
        // currentShareKey() below. If it throws, storedToken stays empty and the login page is
        // chosen.
        storedToken = token();
    } catch (const std::exception& error) {
        qCCritical(lcSession) << "reading the stored session failed:" << error.what();
    }
    // Logs only whether a token exists, never its text.
    qCDebug(lcSession) << "stored token present:" << !storedToken.isEmpty();
    const auto key = currentShareKey();
    const bool haveKey = key.has_value() && !key->isEmpty();
    return !storedToken.isEmpty() && haveKey ? kHomeRoute : kLoginRoute;
}

}  // namespace agent
