/*
 * Drives the main screen: it makes the pages, moves the selection between them and runs the
 * sign-out. Rail choices and dashboard cards both end in choose(), which alone changes the
 * selection; a dashboard row goes on from there to its order's details. Signing out passes from
 * the dialog through the request to finishLogout, which either clears the session and leaves for
 * the sign-in page or keeps the session. If the back end was unreachable, a sign-out on this
 * computer is offered as a second step.
 */
#include "home/home_view_model.h"

#include <QVariantMap>
#include <memory>

#include "goods/goods_manager_fragment_view_model.h"
#include "home/dashboard_view_model.h"
#include "home/remote_service_flags.h"
#include "logging.h"
#include "navigator.h"
#include "network/connection_status.h"
#include "order/agent_order_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "order/order_manager_view_model.h"
#include "route_config.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

// Opens the order's details at the page of its action, on its list page now,
// or once the list page's next answer is in (a tab just made loads its list
// first).
template <class ListPage>
void openWhenListed(ListPage* list, const QString& orderId) {
    if (list == nullptr) return;
    // Captures by value, because the check runs again from the connection below, after this
    // function has returned.
    const auto listed = [list, orderId] {
        for (const auto& order : list->orders())
            if (order.id == orderId) return true;
        return false;
    };
    if (listed()) {
        list->openDetailsAtAction(orderId);
        return;
    }
    // The slot needs the handle of its own connection, which exists only once connect() has
    // returned. Both share this pointer, filled in by the assignment. With `list` as context the
    // wait also ends when the list page is destroyed.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(list, &ListPageViewModel::answered, list,
                                   [list, orderId, listed, connection] {
                                       // Waits for one answer only, whether the order is in it or
                                       // not. Otherwise a much later reload could open details
                                       // nobody is asking for any more.
                                       QObject::disconnect(*connection);
                                       if (listed()) list->openDetailsAtAction(orderId);
                                   });
}

// A failed question changes no flag, so this only leaves a trace in the debug log.
void ignoreFailure(const QString& message) {
    qCDebug(lcApp) << "remote-service question failed:" << message;
}

}  // namespace

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent) {
    // logoutBusy is read straight from the send action, so its changes are passed on as this view
    // model's own signal.
    connect(&logout_, &SendAction::changed, this, &HomeViewModel::logoutChanged);
    // Both at once; each answer only touches its own flag.
    agentRemote_ = client_.supportAgentRemote();
    inquiryRemote_ = client_.supportInquiryRemote();
    // These handlers are attached before the dashboard exists, which puts them ahead of the ones
    // it gets below.
    agentRemote_.handle(this, takeAgentRemoteAnswer, ignoreFailure);
    inquiryRemote_.handle(this, takeInquiryRemoteAnswer, ignoreFailure);
    pages_ = createHomePages(this);
    for (const HomePageEntry& page : pages_)
        if (auto* dashboard = qobject_cast<DashboardViewModel*>(page.viewModel)) {
            connect(dashboard, &DashboardViewModel::orderRequested, this,
                    &HomeViewModel::openOrder);
            connect(dashboard, &DashboardViewModel::pageRequested, this, &HomeViewModel::openPage);
            // After the flag took the answer: continuations run in order.
            for (const Pending<Resp>* flag : {&agentRemote_, &inquiryRemote_})
                flag->handle(
                    dashboard, [dashboard](const Resp&) { dashboard->remoteServiceAnswered(); },
                    [](const QString&) {});
        }
}

// The map keys are the names QML reads, so renaming one here means renaming it there too.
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
    // Has to come before the range check: the logout entry is 10, equal to kHomePageCount, and
    // would be turned away there as no page.
    if (index == kLogoutDestination) {
        if (logoutDialogOpen_) return;
        logoutDialogOpen_ = true;
        emit logoutChanged();
        return;
    }
    // Choosing the page already shown emits nothing.
    if (index < 0 || index >= kHomePageCount || index == selectedIndex_) return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void HomeViewModel::openPage(int destination, int tab) {
    // Stricter than choose(): 10 is refused here, so a dashboard card cannot open the logout
    // dialog.
    if (destination < 0 || destination >= kHomePageCount) return;
    choose(destination);
    if (tab < 0) return;
    QObject* page = pages_.at(static_cast<std::size_t>(destination)).viewModel;
    // The tab matters only to the order and goods pages; on any other page both casts give null
    // and it is ignored.
    if (auto* orders = qobject_cast<OrderManagerViewModel*>(page)) orders->setCurrentIndex(tab);
    if (auto* goods = qobject_cast<GoodsManagerFragmentViewModel*>(page))
        goods->setCurrentIndex(tab);
}

// The kind's number is used as the tab's index, so the order of OrderKind and the order of the
// tabs must agree. The tab is selected before its list is asked for, since a tab may be made only
// when shown. Kinds other than Agent and Inquiry stop at their tab.
void HomeViewModel::openOrder(OrderKind kind, const QString& orderId) {
    openPage(kOrdersDestination, static_cast<int>(kind));
    auto* orders = qobject_cast<OrderManagerViewModel*>(
        pages_.at(static_cast<std::size_t>(kOrdersDestination)).viewModel);
    if (orders == nullptr) return;
    if (kind == OrderKind::Agent) openWhenListed(orders->agentOrders(), orderId);
    if (kind == OrderKind::Inquiry) openWhenListed(orders->inquiryOrders(), orderId);
}

void HomeViewModel::cancelLogout() {
    // While the request runs the dialog has to stay, because its answer will close it.
    if (!logoutDialogOpen_ || logout_.busy()) return;
    logoutDialogOpen_ = false;
    emit logoutChanged();
}

void HomeViewModel::confirmLogout() {
    if (!logoutDialogOpen_) return;
    const auto sent = logout_.send([this] { return client_.logout(); });
    if (!sent) return;
    // A refusal by the back end and a request that failed end the same way, in
    // finishLogout(false); only the second is logged.
    sent->handle(
        this, [this](const Resp& resp) { finishLogout(resp.success); },
        [this](const QString& message) {
            qCCritical(lcApp) << "logout failed:" << message;
            finishLogout(false);
        });
}

void HomeViewModel::finishLogout(bool succeeded) {
    // The session goes first, so that it is already cleared when the sign-in page appears.
    if (succeeded) RouteConfig::clearAll();
    logoutDialogOpen_ = false;
    emit logoutChanged();
    if (!succeeded) {
        showSnackBar(QStringLiteral("操作失败"));
        // A back end that answered but refused gets no local offer, just the message. The signal
        // is emitted again because the flag changes after the first one.
        if (ConnectionStatus::instance().unreachable()) {
            localSignOutOffered_ = true;
            emit logoutChanged();
        }
        return;
    }
    showSignInPage();
}

void HomeViewModel::signOutLocally() {
    if (!localSignOutOffered_) return;
    // Withdrawn before anything else, so a second call finds no offer and does nothing.
    localSignOutOffered_ = false;
    emit logoutChanged();
    RouteConfig::clearAll();
    showSignInPage();
}

void HomeViewModel::declineLocalSignOut() {
    if (!localSignOutOffered_) return;
    localSignOutOffered_ = false;
    emit logoutChanged();
}

void HomeViewModel::showSignInPage() {
    // Replacing this page ends this view model (later, not here). A sign-in
    // page pushed above it meanwhile (a forced sign-out) already shows.
    Navigator* navigator = Navigator::mounted();
    // Replaces only while this page is on top; otherwise the page above it would be the one
    // replaced.
    if (navigator != nullptr && navigator->topViewModel() == this)
        navigator->replaceNamed(kLoginRoute);
}

}  // namespace agent
