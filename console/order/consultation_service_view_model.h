// The consultation order tab (ConsultationService): every consultation-
// service order with its validity, illness and need, submitted documents and
// purchases. Read-only apart from copying an order number.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class ConsultationServiceViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order page")

  public:
    // Rows: orderId, title, badgeText, badgeColor, diseaseTitle, diseaseText,
    // documents (each card's two lines), purchases (maps: title, text, orderNumber). Starts
    // the first list request at once.
    explicit ConsultationServiceViewModel(QObject* parent = nullptr);

    // Puts the number on the clipboard and says so ("订单编号已复制", 4 s).
    Q_INVOKABLE void copyOrderNumber(const QString& number);

  protected:
    Pending<Resp> fetch() override { return client_.consultOrder(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    AuthedHttpClient client_;
};

}  // namespace agent
