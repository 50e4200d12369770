// The agency order tab (AgentOrder): every agency order, one row each, and
// the detail dialog a row opens. The rows read whether agency orders have
// remote service when they are built. There may be a hundred thousand
// orders: the rows are made on a worker from the fields they show, and the
// orders are kept as their texts and read whole when a row opens.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "entity/agent_order_respond_v2_entity.h"
#include "network/authed_http_client.h"
#include "order/agent_order_info_view_model.h"
#include "page/list_page_view_model.h"

namespace agent {

class AgentOrderViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order page")

  public:
    // Rows as order_list_table.h makes them: orderId, patientName, account,
    // step, stateText, stateColor, badges (a list of {text, color}),
    // orderNumber, orderDate, hospital and what the order can be found by.
    // Starts the first list request at once.
    // `remoteSupported` is read each time rows are built.
    explicit AgentOrderViewModel(QObject* parent = nullptr,
                                 std::function<bool()> remoteSupported = {});

    // Whether the rows show the order with this id.
    bool hasOrder(const QString& orderId) const { return rows()->indexOf(orderId) >= 0; }
    // The order the row shows, read whole; none when there is none.
    std::optional<AgentOrderRespondV2Entity> orderOf(const QString& rowKey) const {
        return recordOf<AgentOrderRespondV2Entity>(*orders_, rowKey);
    }

    // Opens the detail dialog of the row's order (detailsRequested); when it closes
    // with true the list reloads.
    Q_INVOKABLE void openDetails(const QString& rowKey) { openDetailsOf(rowKey, false); }
    // The same, opened at the page that holds the order's action (the
    // dashboard's waiting orders open so).
    void openDetailsAtAction(const QString& rowKey) { openDetailsOf(rowKey, true); }
    AgentOrderInfoViewModel* openDetailsPage() const { return details_; }

  signals:
    void detailsRequested(agent::AgentOrderInfoViewModel* details);

  protected:
    Pending<Resp> fetch() override { return client_.agentOrder(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;
    RowsBuilder rowsBuilder() const override;
    void keepBuilt(std::shared_ptr<const void> kept) override;

  private:
    void openDetailsOf(const QString& rowKey, bool atAction);

    AuthedHttpClient client_;
    std::function<bool()> remoteSupported_;
    std::shared_ptr<const RecordTexts> orders_ = std::make_shared<RecordTexts>();
    QPointer<AgentOrderInfoViewModel> details_;
};

}  // namespace agent
