#include "home/home_view_model.h"

#include <QVariantMap>

#include "home/remote_service_flags.h"
#include "logging.h"
#include "navigator.h"
#include "route_config.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

void ignoreFailure(const QString& message) {
    qCDebug(lcApp) << "remote-service question failed:" << message;
}

}  // namespace

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent) {
    // Both at once; each answer only touches its own flag.
    agentRemote_ = client_.supportAgentRemote();
    inquiryRemote_ = client_.supportInquiryRemote();
    agentRemote_.handle(this, takeAgentRemoteAnswer, ignoreFailure);
    inquiryRemote_.handle(this, takeInquiryRemoteAnswer, ignoreFailure);
    pages_ = createHomePages(this);
}

QVariantList HomeViewModel::destinations() const {
    QVariantList list;
    for (const HomeDestination& destination : homeDestinations())
        list.append(QVariantMap{{QStringLiteral("label"), destination.label},
                                {QStringLiteral("icon"), destination.icon}});
    return list;
}

QVariantList HomeViewModel::pages() const {
    QVariantList list;
    for (const HomePageEntry& page : pages_)
        list.append(
            QVariantMap{{QStringLiteral("source"), page.source},
                        {QStringLiteral("viewModel"), QVariant::fromValue(page.viewModel)}});
    return list;
}

void HomeViewModel::choose(int index) {
    if (index == kLogoutDestination) {
        if (logoutDialogOpen_) return;
        logoutDialogOpen_ = true;
        emit logoutChanged();
        return;
    }
    if (index < 0 || index >= kHomePageCount || index == selectedIndex_) return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void HomeViewModel::cancelLogout() {
    if (!logoutDialogOpen_ || logoutBusy_) return;
    logoutDialogOpen_ = false;
    emit logoutChanged();
}

void HomeViewModel::confirmLogout() {
    if (!logoutDialogOpen_ || logoutBusy_) return;
    logoutBusy_ = true;
    emit logoutChanged();
    client_.logout().handle(
        this, [this](const Resp& resp) { finishLogout(resp.success); },
        [this](const QString& message) {
            qCCritical(lcApp) << "logout failed:" << message;
            finishLogout(false);
        });
}

void HomeViewModel::finishLogout(bool succeeded) {
    if (succeeded) RouteConfig::clearAll();
    logoutBusy_ = false;
    logoutDialogOpen_ = false;
    emit logoutChanged();
    if (!succeeded) {
        showSnackBar(QStringLiteral("操作失败"));
        return;
    }
    // Replacing this page ends this view model (later, not here). A sign-in
    // page pushed above it meanwhile (a forced sign-out) already shows.
    Navigator* navigator = Navigator::mounted();
    if (navigator != nullptr && navigator->topViewModel() == this)
        navigator->replaceNamed(kLoginRoute);
}

}  // namespace agent
