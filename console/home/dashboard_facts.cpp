/*
 * Turns lists of records into the counts and waiting orders that the dashboard shows. Each
 * factsOf() overload counts its list. The two for agency and inquiry orders skip orders that are
 * not running, ask the matching waitsFor function what the staff have to add, and date the entry
 * with the newest time found in the order. The functions keep no state, so their results depend
 * only on their arguments.
 */
#include "home/dashboard_facts.h"

#include <algorithm>

#include "order/agent_order_rows.h"

namespace agent {
namespace {

// Raises newest to the time in the text if that is later. An unreadable or empty text changes
// nothing, and the first valid time replaces an invalid newest.
void takeNewer(QDateTime& newest, const QString& text) {
    const QDateTime time = backendTime(text);
    if (time.isValid() && (!newest.isValid() || time > newest)) newest = time;
}

template <class Part>
void takeNewerPart(QDateTime& newest, const std::optional<Part>& part) {
    if (part) takeNewer(newest, part->orderDate);
}

// One template serves both order types because they use the same names for these parts. A missing
// part is skipped, and with no readable date at all the result stays invalid.
template <class Order>
QDateTime partsMovedAt(const Order& order) {
    QDateTime newest;
    takeNewerPart(newest, order.basicOrderInfo);
    takeNewerPart(newest, order.registrationOrderInfo);
    takeNewerPart(newest, order.appendRegisteredOrderInfo);
    takeNewerPart(newest, order.remoteServiceOrderInfo);
    takeNewerPart(newest, order.duration);
    return newest;
}

// Counts the records that meet the condition and leaves the waiting list empty.
template <class Entity, class Counted>
ListFacts countedFacts(const QList<Entity>& records, Counted counted) {
    return {static_cast<qsizetype>(std::count_if(records.begin(), records.end(), counted)), {}};
}

}  // namespace

std::optional<QString> agentOrderWaitsFor(const AgentOrderRespondV2Entity& order) {
    if (order.state != kRunningOrder) return std::nullopt;
    if (order.step == 4 && !order.duration) {
        // An order without resources counts as having its documents in. One sent by post with an
        // empty expressNumber does not, so it waits for nothing here yet.
        const bool documentsIn = !order.resources || !order.resources->sendByPost ||
                                 !order.resources->expressNumber.isEmpty();
        if (documentsIn) return QStringLiteral("待添加问诊时长");
    }
    if (order.step == 6 && order.trackBack && order.trackBack->trackBack == 1 &&
        order.trackBack->expressNumber.isEmpty())
        return QStringLiteral("待添加寄回快递单号");
    return std::nullopt;
}

std::optional<QString> inquiryOrderWaitsFor(const InquiryOrderRespondEntity& order,
                                            bool remoteSupported) {
    if (order.state != kRunningOrder) return std::nullopt;
    // At step 2 with consultationState -1 the order waits without remote service but not with it;
    // at step 3 it is the other way round.
    const qint64 questionStep = remoteSupported ? 3 : 2;
    if (order.step == questionStep && order.consultationState == -1)
        return QStringLiteral("待添加问诊问题");
    if (order.step == 4 && order.consultationState == -1) return QStringLiteral("待填写问诊问题");
    if (order.step == 4 && order.consultationState == 1) return QStringLiteral("待添加问诊时长");
    // A missing payment state reads as 0, which matches neither value below, so the order does not
    // wait for its result.
    const qint64 paid = order.inquiryPaymentState ? order.inquiryPaymentState->value : 0;
    if (order.step == 5 && (paid == 2 || paid == 3)) return QStringLiteral("待填写问诊结果");
    return std::nullopt;
}

QDateTime agentOrderMovedAt(const AgentOrderRespondV2Entity& order) {
    return partsMovedAt(order);
}

QDateTime inquiryOrderMovedAt(const InquiryOrderRespondEntity& order) {
    QDateTime newest = partsMovedAt(order);
    // The questions and the result carry commit times of their own, which can be newer than the
    // order dates of the parts.
    if (order.content)
        for (const InquiryConsultationInfo& question : *order.content)
            takeNewer(newest, question.commitTime);
    if (order.result) takeNewer(newest, order.result->commitTime);
    return newest;
}

QDateTime backendTime(const QString& text) {
    // A format has to match the whole text, so a time without seconds fails the first format and
    // is read by the second.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime time = QDateTime::fromString(text, QLatin1String(format));
        if (time.isValid()) return time;
    }
    return {};
}

ListFacts factsOf(const QList<HospitalResponseEntity>& hospitals) {
    return {hospitals.size(), {}};
}

ListFacts factsOf(const QList<AgentGoodsRespondEntity>& goods) {
    // value() throws when enable is not set, so the goods passed in must be complete records.
    return countedFacts(goods,
                        [](const AgentGoodsRespondEntity& item) { return item.enable.value(); });
}

ListFacts factsOf(const QList<NoticeInfoRespondEntity>& notices) {
    return countedFacts(notices,
                        [](const NoticeInfoRespondEntity& notice) { return notice.enable; });
}

ListFacts factsOf(const QList<AgentOrderRespondV2Entity>& orders) {
    ListFacts facts;
    for (const AgentOrderRespondV2Entity& order : orders) {
        if (order.state != kRunningOrder) continue;
        // Counted before the check for waiting, so the number covers every running order and not
        // just those the staff must act on.
        ++facts.counted;
        if (std::optional<QString> what = agentOrderWaitsFor(order))
            facts.waiting.append({OrderKind::Agent, order.id, order.patientName,
                                  accountText(order.userName, order.userId), order.step, *what,
                                  agentOrderMovedAt(order), std::nullopt});
    }
    return facts;
}

ListFacts factsOf(const QList<InquiryOrderRespondEntity>& orders) {
    ListFacts facts;
    for (const InquiryOrderRespondEntity& order : orders) {
        if (order.state != kRunningOrder) continue;
        ++facts.counted;
        // Whether remote service is on is not known here, so the order is tested both ways and the
        // dashboard picks the entry that fits when it shows it.
        const std::optional<QString> without = inquiryOrderWaitsFor(order, false);
        const std::optional<QString> with = inquiryOrderWaitsFor(order, true);
        if (!without && !with) continue;
        WaitingOrder waiting{OrderKind::Inquiry,
                             order.id,
                             order.patientName,
                             accountText(order.userName, order.userId),
                             order.step,
                             QString(),
                             inquiryOrderMovedAt(order),
                             std::nullopt};
        // Equal answers, as at step 4, do not depend on remote service, so one entry without the
        // flag is enough. Both are set here, since the case of two empty ones was left out above.
        if (without == with) {
            waiting.waitsFor = *with;
            facts.waiting.append(waiting);
            continue;
        }
        // An order at step 2 with consultationState -1 yields one entry flagged false, and at step
        // 3 one flagged true. The append copies the entry, so the same variable can be refilled.
        for (const auto& [remote, what] : {std::pair{false, without}, std::pair{true, with}}) {
            if (!what) continue;
            waiting.waitsFor = *what;
            waiting.onlyIfRemoteService = remote;
            facts.waiting.append(waiting);
        }
    }
    return facts;
}

ListFacts factsOf(const QList<ConsultOrderRespondEntity>& orders) {
    return {orders.size(), {}};
}

QString waitedText(const QDateTime& since, const QDateTime& now) {
    if (!since.isValid()) return QStringLiteral("等待时长未知");
    // A time later than now would give a negative wait, so it is raised to 0. Division drops the
    // remainder: 59 seconds count as 0 minutes.
    const qint64 minutes = std::max<qint64>(0, since.secsTo(now) / 60);
    if (minutes < 1) return QStringLiteral("刚刚开始等待");
    if (minutes < 60) return QStringLiteral("已等待 %1 分钟").arg(minutes);
    // 150 minutes are told as 2 hours and 1500 minutes as 1 day, since both divisions round down.
    if (minutes < 24 * 60) return QStringLiteral("已等待 %1 小时").arg(minutes / 60);
    return QStringLiteral("已等待 %1 天").arg(minutes / (24 * 60));
}

}  // namespace agent
