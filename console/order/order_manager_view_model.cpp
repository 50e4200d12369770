#include "order/order_manager_view_model.h"

#include "order/agent_order_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_order_view_model.h"

namespace agent {

namespace {

constexpr int kTabCount = 3;

}  // namespace

// The first tab is shown first; only its page is made (and loads).
OrderManagerViewModel::OrderManagerViewModel(QObject* parent) : QObject(parent) {
    makeCurrentPage();
}

QStringList OrderManagerViewModel::tabTitles() const {
    return {QStringLiteral("代办订单"), QStringLiteral("问诊订单"), QStringLiteral("咨询订单")};
}

void OrderManagerViewModel::setCurrentIndex(int index) {
    if (index < 0 || index >= kTabCount || index == currentIndex_) return;
    currentIndex_ = index;
    // The pages left go once QML has let go of them (the signal below).
    for (QObject* page :
         {static_cast<QObject*>(agentOrders_), static_cast<QObject*>(inquiryOrders_),
          static_cast<QObject*>(consultOrders_)})
        if (page) page->deleteLater();
    agentOrders_ = nullptr;
    inquiryOrders_ = nullptr;
    consultOrders_ = nullptr;
    makeCurrentPage();
    emit currentIndexChanged();
}

void OrderManagerViewModel::makeCurrentPage() {
    switch (currentIndex_) {
        case 0:
            agentOrders_ = new AgentOrderViewModel(this);
            break;
        case 1:
            inquiryOrders_ = new InquiryOrderViewModel(this);
            break;
        default:
            consultOrders_ = new ConsultationServiceViewModel(this);
            break;
    }
}

}  // namespace agent
