// The home entry's page: a dashboard made only from the lists the other
// pages loaded (it sends no request of its own). Tiles count hospitals,
// services on sale, notices switched on and running orders of each kind; a
// list shows the running orders waiting for the staff, each opening its
// order. A list no page loaded yet shows as such, never as zero.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariantList>

#include "home/dashboard_facts.h"
#include "page/data_freshness.h"
#include "page/keyed_list_model.h"

namespace agent {

class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    // [{key, label, value, loaded}]: value is the count as text, "—" until
    // the list it counts was loaded.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    // Rows: key, kind, orderId, patientName, stepText, waitsFor.
    Q_PROPERTY(agent::KeyedListModel* waiting READ waiting CONSTANT)
    // False until both order lists that can wait were loaded once.
    Q_PROPERTY(bool waitingKnown READ waitingKnown NOTIFY tilesChanged)
    // On screen: lists it sums up that changed since are loaded anew.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

  public:
    explicit DashboardViewModel(QObject* parent = nullptr);

    QVariantList tiles() const { return tiles_; }
    KeyedListModel* waiting() { return &waiting_; }
    bool waitingKnown() const { return waitingKnown_; }
    bool shown() const { return freshness_->shown(); }
    void setShown(bool shown);

    // A waiting row chosen: asks for its order (orderRequested).
    Q_INVOKABLE void openOrder(const QString& key);

  signals:
    void tilesChanged();
    void shownChanged();
    void orderRequested(agent::OrderKind kind, const QString& orderId);

  private:
    void refresh();

    QVariantList tiles_;
    KeyedListModel waiting_;
    bool waitingKnown_ = false;
    FreshnessWatch* freshness_;
};

}  // namespace agent
