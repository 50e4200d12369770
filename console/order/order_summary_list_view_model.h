// The inquiry-order and consultation-order tabs, for now: each order of the
// kind as one line (patient and order number), so that the tabs show what
// the back end holds; their full rows and details come later.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class OrderSummaryListViewModel : public ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order page")
    Q_PROPERTY(QString note READ note CONSTANT)

  public:
    enum class Kind { Inquiry, Consult };

    // Rows: orderId, title, subtitle. Starts the first list request at once.
    explicit OrderSummaryListViewModel(Kind kind, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    // Says that the details of these orders are not shown yet.
    QString note() const;

  protected:
    Pending<Resp> fetch() override;
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    AuthedHttpClient client_;
    const Kind kind_;
};

}  // namespace agent
