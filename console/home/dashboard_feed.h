// How the dashboard hears of the lists it sums up. A list page works out its
// list's facts once, where it reads the records of an arriving answer, and
// publishes them here (one call); the dashboard keeps the newest facts of
// each list. Nothing of the list itself is kept: only its counts and the
// few orders that wait for the staff.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <optional>

namespace agent {

struct AgentGoodsRespondEntity;
struct AgentOrderRespondV2Entity;
struct ConsultOrderRespondEntity;
struct HospitalResponseEntity;
struct InquiryOrderRespondEntity;
struct NoticeInfoRespondEntity;

// The lists the dashboard sums up, in the order of its cards.
enum class SummedList { Hospitals, Goods, Notices, AgentOrders, InquiryOrders, ConsultOrders };
inline constexpr int kSummedListCount = 6;

enum class OrderKind { Agent = 0, Inquiry = 1, Consult = 2 };

// A running order the staff have to act on.
struct WaitingOrder {
    OrderKind kind = OrderKind::Agent;
    QString id;
    QString patientName;
    QString account;  // as the order rows show it
    qint64 step = 0;
    QString waitsFor;  // what the staff have to add, as the dashboard says it
    // The newest time the order carries (invalid when it carries none): the
    // latest moment it moved on, so it has waited at least since then.
    QDateTime since;
    // Set when it waits only where its kind of order has remote service
    // (true) or only where it has none (false): the flag is read when the
    // dashboard shows the order, as the order rows read it.
    std::optional<bool> onlyIfRemoteService;
};

struct ListFacts {
    qsizetype counted = 0;        // what the list's card counts
    QList<WaitingOrder> waiting;  // in list order
};

class DashboardFeed : public QObject {
    Q_OBJECT

  public:
    static DashboardFeed& instance();

    // From any thread: the dashboard hears of it on its own.
    void publish(SummedList list, const ListFacts& facts) { emit published(list, facts); }

  signals:
    void published(agent::SummedList list, const agent::ListFacts& facts);

  private:
    DashboardFeed() = default;
};

// The one call a list page makes where it has read its answer's records.
// The goods are the services of every kind (the "全部" list).
void publishListFacts(const QList<HospitalResponseEntity>& hospitals);
void publishListFacts(const QList<AgentGoodsRespondEntity>& goods);
void publishListFacts(const QList<NoticeInfoRespondEntity>& notices);
void publishListFacts(const QList<AgentOrderRespondV2Entity>& orders);
void publishListFacts(const QList<InquiryOrderRespondEntity>& orders);
void publishListFacts(const QList<ConsultOrderRespondEntity>& orders);

}  // namespace agent

Q_DECLARE_METATYPE(agent::ListFacts)
