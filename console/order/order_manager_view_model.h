// The order page (OrderManagerFragment, "订单管理") with its three tabs. Only
// the shown tab has a page: a tab left is discarded, and showing it again
// makes its page anew, which loads its list again. The first tab's page is
// made with the order page, so its list loads as the home page opens, and
// it is the one shown first at every start.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QStringList>

#include "order/agent_order_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_order_view_model.h"

namespace agent {

class OrderManagerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    Q_PROPERTY(QStringList tabTitles READ tabTitles CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    // The page of each tab while it is shown, else null.
    Q_PROPERTY(agent::AgentOrderViewModel* agentOrders READ agentOrders NOTIFY currentIndexChanged)
    Q_PROPERTY(
        agent::InquiryOrderViewModel* inquiryOrders READ inquiryOrders NOTIFY currentIndexChanged)
    Q_PROPERTY(agent::ConsultationServiceViewModel* consultOrders READ consultOrders NOTIFY
                   currentIndexChanged)

  public:
    explicit OrderManagerViewModel(QObject* parent = nullptr);

    QStringList tabTitles() const;
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);

    AgentOrderViewModel* agentOrders() const { return agentOrders_; }
    InquiryOrderViewModel* inquiryOrders() const { return inquiryOrders_; }
    ConsultationServiceViewModel* consultOrders() const { return consultOrders_; }

  signals:
    void currentIndexChanged();

  private:
    void makeCurrentPage();

    int currentIndex_ = 0;
    AgentOrderViewModel* agentOrders_ = nullptr;
    InquiryOrderViewModel* inquiryOrders_ = nullptr;
    ConsultationServiceViewModel* consultOrders_ = nullptr;
};

}  // namespace agent
