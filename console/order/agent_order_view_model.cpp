#include "order/agent_order_view_model.h"

#include <QThreadPool>
#include <QVariantMap>

#include "core/freed_memory.h"
#include "home/dashboard_facts.h"
#include "home/dashboard_feed.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_info_view_model.h"
#include "order/agent_order_rows.h"
#include "order/order_list_table.h"

namespace agent {

AgentOrderViewModel::AgentOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel(orderListRoles(), QStringLiteral("暂无代办订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &agentRemoteSupported) {
    setUpOrderListTable(*table());
    setShows(DataKind::AgentOrders);
    reload();
}

namespace {

// What the page keeps of an answer: the orders, and where the running ones
// are (the dashboard sums those up).
struct KeptOrders {
    RecordTexts records;
    QList<qsizetype> running;
};

}  // namespace

ListPageViewModel::RowsBuilder AgentOrderViewModel::rowsBuilder() const {
    return [remote = remoteSupported_()](const Resp& resp) {
        AgentOrderRows made = agentOrderRowsOf(resp.result, remote);
        auto kept = std::make_shared<KeptOrders>();
        kept->records = std::move(made.records);
        kept->running = std::move(made.running);
        return BuiltRows{std::move(made.rows), kept};
    };
}

void AgentOrderViewModel::keepBuilt(std::shared_ptr<const void> kept) {
    const auto orders = std::static_pointer_cast<const KeptOrders>(std::move(kept));
    orders_ = std::shared_ptr<const RecordTexts>(orders, &orders->records);
    // The dashboard's facts need the running orders whole: they are read on
    // a worker after the rows show, and told while these orders are shown.
    QPointer<AgentOrderViewModel> self(this);
    QThreadPool::globalInstance()->start([self, orders] {
        const ListFacts facts =
            factsOf(orders->records.readAll<AgentOrderRespondV2Entity>(orders->running));
        // Reading thousands of orders whole leaves their memory with the allocator.
        if (orders->running.size() >= 1000) returnFreedMemoryLater();
        detail::postToUiThread([self, orders, facts] {
            if (self && self->orders_.get() == &orders->records)
                DashboardFeed::instance().publish(SummedList::AgentOrders, facts);
        });
    });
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
