// The detail dialog of one agency order (AgentOrderInfoPage): its pages and
// the two staff actions, the inquiry period and the express number.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QPointer>

#include "entity/agent_order_respond_v2_entity.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/order_details_view_model.h"
#include "order/track_back_view_model.h"

namespace agent {

class AgentOrderInfoViewModel : public agent::OrderDetailsViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agency order list")

  public:
    AgentOrderInfoViewModel(AgentOrderRespondV2Entity order, bool remoteSupported,
                            QObject* parent = nullptr);

    const AgentOrderRespondV2Entity& order() const { return order_; }

    // The inquiry period sheet for this order (agency variant); its end
    // closes this dialog with true.
    Q_INVOKABLE void openInquiryDuration();
    // The express-number dialog; an accepted number closes this dialog with true.
    Q_INVOKABLE void openTrackBack();

    void runAction(const QString& action) override;

  private:
    AgentOrderRespondV2Entity order_;
    QPointer<InquiryDurationAddonViewModel> sheet_;
    QPointer<TrackBackViewModel> trackBack_;
};

}  // namespace agent
