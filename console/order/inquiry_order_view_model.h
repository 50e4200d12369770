// The inquiry order tab (InquiryOrder): every inquiry order, one row each,
// and the detail dialog a row opens. The rows read whether inquiry orders
// have remote service when they are built.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QPointer>
#include <functional>

#include "entity/inquiry_order_respond_entity.h"
#include "network/authed_http_client.h"
#include "order/inquiry_order_info_view_model.h"
#include "page/list_page_view_model.h"

namespace agent {

class InquiryOrderViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order page")

  public:
    // Rows as the agency order list's: orderId, patientName, account, step,
    // stateText, stateColor, badges. Starts the first list request at once.
    explicit InquiryOrderViewModel(QObject* parent = nullptr,
                                   std::function<bool()> remoteSupported = {});

    const QList<InquiryOrderRespondEntity>& orders() const { return orders_; }

    // Opens the detail dialog of the row's order (detailsRequested); when it closes
    // with true the list reloads.
    Q_INVOKABLE void openDetails(const QString& rowKey) { openDetailsOf(rowKey, false); }
    // The same, opened at the page that holds the order's action (the
    // dashboard's waiting orders open so).
    void openDetailsAtAction(const QString& rowKey) { openDetailsOf(rowKey, true); }
    InquiryOrderInfoViewModel* openDetailsPage() const { return details_; }

  signals:
    void detailsRequested(agent::InquiryOrderInfoViewModel* details);

  protected:
    Pending<Resp> fetch() override { return client_.inquiryOrder(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    void openDetailsOf(const QString& rowKey, bool atAction);

    AuthedHttpClient client_;
    std::function<bool()> remoteSupported_;
    QList<InquiryOrderRespondEntity> orders_;
    QPointer<InquiryOrderInfoViewModel> details_;
};

}  // namespace agent
