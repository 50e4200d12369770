// The home entry's page: a dashboard of the lists the console works on.
// Cards count hospitals, services on sale, notices switched on, running
// orders of each kind and the consultation-service orders; each card opens
// its page. A list shows the running orders that wait for the staff, the
// longest waiting first, each opening its order at the page of its action.
//
// The lists whose pages are made with the home page (hospitals, all goods,
// notices, agency orders) tell it their facts when their answers arrive
// (DashboardFeed). The inquiry and consultation lists, whose tabs are made
// only when shown, it loads itself with the same list operations, and hears
// of their tabs' answers too. A list not known yet shows as such, never as
// zero; a load of its own that failed says so and can be retried.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "home/dashboard_feed.h"
#include "network/authed_http_client.h"
#include "page/data_freshness.h"
#include "page/keyed_list_model.h"

namespace agent {

class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    Q_PROPERTY(QString heading READ heading CONSTANT)
    // Rows: key, label, value, known, note, accessibleName: value is the
    // count as text, "—" until the list it counts is known; note says why.
    // Merged by key, so a card keeps the keyboard while counts arrive.
    Q_PROPERTY(agent::KeyedListModel* tiles READ tiles CONSTANT)
    // Rows: key, kind, orderId, patientName, title (the patient, the
    // account as the order rows show it, and what the order waits for),
    // subtitle (its kind, step and how long it has waited).
    Q_PROPERTY(agent::KeyedListModel* waiting READ waiting CONSTANT)
    // False until both order lists that can wait are known.
    Q_PROPERTY(bool waitingKnown READ waitingKnown NOTIFY tilesChanged)
    Q_PROPERTY(QString waitingTitle READ waitingTitle NOTIFY tilesChanged)
    Q_PROPERTY(QString waitingEmptyText READ waitingEmptyText NOTIFY tilesChanged)
    // A list it loads itself failed: "重试" loads it again.
    Q_PROPERTY(bool retryOffered READ retryOffered NOTIFY tilesChanged)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    // On screen: lists that changed since are loaded anew, and the waiting
    // times are worked out anew, then once a minute while it stays shown
    // (no request for that).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

  public:
    // `now` tells the time the waiting orders are measured against.
    explicit DashboardViewModel(QObject* parent = nullptr,
                                std::function<QDateTime()> now = &QDateTime::currentDateTime);

    QString heading() const { return QStringLiteral("概览"); }
    KeyedListModel* tiles() { return &tiles_; }
    const KeyedListModel* tiles() const { return &tiles_; }
    KeyedListModel* waiting() { return &waiting_; }
    bool waitingKnown() const;
    QString waitingTitle() const;
    QString waitingEmptyText() const;
    bool retryOffered() const;
    QString retryText() const { return QStringLiteral("重试"); }
    bool shown() const { return shown_; }
    void setShown(bool shown);

    // A card chosen: asks for its page (pageRequested).
    Q_INVOKABLE void openTile(const QString& key);
    // A waiting row chosen: asks for its order (orderRequested).
    Q_INVOKABLE void openOrder(const QString& key);
    // Loads the lists it loads itself again.
    Q_INVOKABLE void reload();
    // The remote-service flags were answered: the orders whose waiting
    // depends on them are shown accordingly.
    void remoteServiceAnswered();

  signals:
    void tilesChanged();
    void shownChanged();
    void orderRequested(agent::OrderKind kind, const QString& orderId);
    // The rail's page `destination`, on its tab `tab` (-1: as it is).
    void pageRequested(int destination, int tab);

  private:
    struct Summed {
        std::optional<ListFacts> facts;
        bool stale = false;  // changed since its facts came
        bool loading = false;
        QString failure;  // of its own newest load
        int latest = 0;
        Pending<Resp> request;
    };
    Summed& summed(SummedList list) { return lists_[static_cast<std::size_t>(list)]; }
    const Summed& summed(SummedList list) const { return lists_[static_cast<std::size_t>(list)]; }

    void load(SummedList list);
    void finishLoad(SummedList list, int request, const Resp* resp);
    void take(SummedList list, const ListFacts& facts);
    void markChanged(DataKinds kinds);
    void refreshStale();
    void rebuild();

    std::function<QDateTime()> now_;
    AuthedHttpClient client_;
    std::array<Summed, kSummedListCount> lists_;
    KeyedListModel tiles_;
    KeyedListModel waiting_;
    QTimer waitedTimes_;
    bool shown_ = false;
};

}  // namespace agent
