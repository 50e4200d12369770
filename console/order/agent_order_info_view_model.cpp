#include "order/agent_order_info_view_model.h"

#include <QDate>

namespace agent {

AgentOrderInfoViewModel::AgentOrderInfoViewModel(AgentOrderRespondV2Entity order,
                                                 bool remoteSupported, QObject* parent)
    : OrderDetailsViewModel(parent), order_(std::move(order)) {
    const int count = agentPageCount(order_.step, remoteSupported);
    QList<OrderSection> sections;
    for (int i = 0; i < count; ++i)
        sections.append(agentSection(order_, i, count, remoteSupported));
    setSections(std::move(sections));
}

void AgentOrderInfoViewModel::runAction(const QString& action) {
    if (action == QLatin1String("duration")) openInquiryDuration();
    if (action == QLatin1String("trackBack")) openTrackBack();
}

void AgentOrderInfoViewModel::openInquiryDuration() {
    if (isClosed()) return;
    sheet_ = new InquiryDurationAddonViewModel(order_.id, true, &QDate::currentDate, this);
    connect(sheet_, &InquiryDurationAddonViewModel::accepted, this, [this] { close(true); });
    emit inquiryDurationRequested(sheet_);
}

void AgentOrderInfoViewModel::openTrackBack() {
    if (isClosed()) return;
    trackBack_ = new TrackBackViewModel(order_.id, this);
    connect(trackBack_, &TrackBackViewModel::accepted, this, [this] { close(true); });
    emit trackBackRequested(trackBack_);
}

}  // namespace agent
