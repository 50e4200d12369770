#include "order/agent_order_view_model.h"

#include <QVariantMap>

#include "home/dashboard_facts.h"
#include "home/dashboard_feed.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_info_view_model.h"
#include "order/agent_order_rows.h"

namespace agent {

AgentOrderViewModel::AgentOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel(
          {"orderId", "patientName", "account", "step", "stateText", "stateColor", "badges"},
          QStringLiteral("暂无代办订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &agentRemoteSupported) {
    table()->setColumns({{"patientName", QStringLiteral("就诊人"), true},
                         {"account", QStringLiteral("账号")},
                         {"step", QStringLiteral("步骤"), true},
                         {"stateText", QStringLiteral("状态")}});
    setShows(DataKind::AgentOrders);
    reload();
}

namespace {

// What the page keeps of an answer: the orders, and the facts the
// dashboard sums up, worked out with the rows.
struct KeptOrders {
    RecordTexts records;
    ListFacts facts;
};

// The facts of the running orders, read whole: only they can wait for the
// staff.
ListFacts runningOrderFacts(const AgentOrderRows& made) {
    QList<AgentOrderRespondV2Entity> running;
    for (const qsizetype index : made.running)
        if (std::optional<AgentOrderRespondV2Entity> order =
                made.records.read<AgentOrderRespondV2Entity>(index))
            running.append(std::move(*order));
    return factsOf(running);
}

}  // namespace

ListPageViewModel::RowsBuilder AgentOrderViewModel::rowsBuilder() const {
    return [remote = remoteSupported_()](const Resp& resp) {
        AgentOrderRows made = agentOrderRowsOf(resp.result, remote);
        auto kept = std::make_shared<KeptOrders>();
        kept->facts = runningOrderFacts(made);
        kept->records = std::move(made.records);
        return BuiltRows{std::move(made.rows), kept};
    };
}

void AgentOrderViewModel::keepBuilt(std::shared_ptr<const void> kept) {
    const auto orders = std::static_pointer_cast<const KeptOrders>(std::move(kept));
    DashboardFeed::instance().publish(SummedList::AgentOrders, orders->facts);
    orders_ = std::shared_ptr<const RecordTexts>(orders, &orders->records);
}

QList<QVariantList> AgentOrderViewModel::rowsOf(const Resp& resp) {
    BuiltRows built = rowsBuilder()(resp);
    keepBuilt(std::move(built.kept));
    return std::move(built.rows);
}

void AgentOrderViewModel::openDetailsOf(const QString& rowKey, bool atAction) {
    const std::optional<AgentOrderRespondV2Entity> order = orderOf(rowKey);
    if (!order) return;
    // One dialog at a time. The previous one is closed by now (its dialog
    // went away with it), or is closed unchanged here.
    if (details_) {
        details_->dismiss();
        details_->deleteLater();
    }
    details_ = new AgentOrderInfoViewModel(*order, remoteSupported_(), this);
    connect(details_, &AgentOrderInfoViewModel::closed, this, [this](bool accepted) {
        if (!accepted) return;
        changedHere();
        reload();
    });
    if (atAction) details_->showActionPage();
    emit detailsRequested(details_);
}

}  // namespace agent
