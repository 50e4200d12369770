// The main screen after sign-in: the rail's selection, the ten pages behind
// it (made with this view model), the remote-service flags fetched on
// opening, and the logout dialog with its request.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariantList>
#include <vector>

#include "home/dashboard_feed.h"
#include "home/home_pages.h"
#include "network/authed_http_client.h"
#include "page/send_action.h"

namespace agent {

class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    // [{label, icon}] for the rail, the logout entry last.
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
    // [{source, viewModel}] of the ten pages, in rail order.
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(bool logoutDialogOpen READ logoutDialogOpen NOTIFY logoutChanged)
    // The logout request is running: the dialog shows progress and stays.
    Q_PROPERTY(bool logoutBusy READ logoutBusy NOTIFY logoutChanged)
    // The logout failed because the back end could not be reached: the page
    // offers to sign out on this computer only.
    Q_PROPERTY(bool localSignOutOffered READ localSignOutOffered NOTIFY logoutChanged)

  public:
    // Sends both remote-service questions and makes the ten pages; shows the
    // dashboard first, whatever was chosen before.
    explicit HomeViewModel(QObject* parent = nullptr);

    int selectedIndex() const { return selectedIndex_; }
    QVariantList destinations() const;
    QVariantList pages() const;
    const std::vector<HomePageEntry>& pageEntries() const { return pages_; }
    // The two remote-service questions sent on opening.
    const Pending<Resp>& agentRemoteRequest() const { return agentRemote_; }
    const Pending<Resp>& inquiryRemoteRequest() const { return inquiryRemote_; }
    bool logoutDialogOpen() const { return logoutDialogOpen_; }
    bool logoutBusy() const { return logout_.busy(); }
    bool localSignOutOffered() const { return localSignOutOffered_; }

    // A rail entry: 0-9 shows that page; the
    // last one opens the logout dialog and leaves the selection as it is.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void cancelLogout();
    // Signs out: on success the session is cleared and the sign-in page
    // replaces this one; otherwise "操作失败" and the session stays.
    Q_INVOKABLE void confirmLogout();
    // After a logout that could not reach the back end: clears the stored
    // session here and shows the sign-in page (the back end's session stays
    // until it expires), or keeps everything as it is.
    Q_INVOKABLE void signOutLocally();
    Q_INVOKABLE void declineLocalSignOut();

  signals:
    void selectedIndexChanged();
    void logoutChanged();

  private:
    void finishLogout(bool succeeded);
    void showSignInPage();
    // A dashboard card chosen: its page, on its tab where it has tabs.
    void openPage(int destination, int tab);
    // A dashboard row chosen: the order page on the order's tab, then the
    // order's details at the page of its action once its list has it.
    void openOrder(OrderKind kind, const QString& orderId);

    AuthedHttpClient client_;
    Pending<Resp> agentRemote_;
    Pending<Resp> inquiryRemote_;
    std::vector<HomePageEntry> pages_;
    int selectedIndex_ = 0;
    bool logoutDialogOpen_ = false;
    SendAction logout_;
    bool localSignOutOffered_ = false;
};

}  // namespace agent
