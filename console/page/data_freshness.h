// Which kinds of data each page shows, and the news that some of them
// changed. A change made anywhere (a form saved, a row deleted or switched,
// an order moved on) marks its kinds stale: a page that shows them reloads at
// once when it is on screen, and when it is next shown otherwise. A summary
// on screen (the dashboard) asks for fresh lists of the kinds it sums up.
#pragma once

#include <QFlags>
#include <QObject>
#include <functional>

namespace agent {

enum class DataKind : unsigned {
    Hospitals = 1u << 0,
    Departments = 1u << 1,  // and their doctors
    AgentGoods = 1u << 2,   // the four goods kinds, in their type order
    AddedRegistrationGoods = 1u << 3,
    RemoteGoods = 1u << 4,
    InquiryGoods = 1u << 5,
    ConsultPackages = 1u << 6,
    InquiryDurationServices = 1u << 7,
    Notices = 1u << 8,
    AgentOrders = 1u << 9,
    InquiryOrders = 1u << 10,
    ConsultOrders = 1u << 11,
    RequestLog = 1u << 12,
};
Q_DECLARE_FLAGS(DataKinds, DataKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataKinds)

// The goods of one type code (1 to 4); 0, every kind, gives all four.
DataKinds goodsKinds(int type);

class DataFreshness : public QObject {
    Q_OBJECT

  public:
    static DataFreshness& instance();

    // `kinds` changed on the back end through `source` (which shows the
    // change itself and is not told again).
    void markChanged(DataKinds kinds, const QObject* source = nullptr);
    // A summary on screen wants the newest lists of `kinds`.
    void want(DataKinds kinds);

  signals:
    void changed(agent::DataKinds kinds, const QObject* source);
    void wanted(agent::DataKinds kinds);

  private:
    DataFreshness() = default;
};

// What a page needs to stay fresh: the kinds it shows and whether it is on
// screen. It runs `reload` when a change of its kinds reaches it on screen,
// or when it is shown or wanted after one reached it hidden.
class FreshnessWatch : public QObject {
    Q_OBJECT

  public:
    FreshnessWatch(DataKinds shows, std::function<void()> reload, QObject* parent);

    DataKinds shows() const { return shows_; }
    bool shown() const { return shown_; }
    bool stale() const { return stale_; }
    void setShown(bool shown);
    // The page reloaded for another reason: it is fresh again.
    void reloaded() { stale_ = false; }

  signals:
    // A change of the kinds the page shows was made elsewhere.
    void outdated();

  private:
    void reloadNow();

    DataKinds shows_;
    std::function<void()> reload_;
    bool shown_ = false;
    bool stale_ = false;
};

}  // namespace agent
