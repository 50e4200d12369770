#include "order/agent_order_info_view_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

#include "order/inquiry_duration_addon_view_model.h"
#include "order/track_back_view_model.h"
#include "ui/snack_bar_service.h"

namespace agent {

QVariantList sectionsToVariant(const QList<OrderSection>& sections) {
    QVariantList pages;
    for (const OrderSection& section : sections) {
        QVariantList entries;
        for (const OrderEntry& entry : section.entries) entries.append(entry.toVariant());
        const char* action = section.action == OrderSectionAction::AddInquiryDuration ? "duration"
                             : section.action == OrderSectionAction::AddExpressNumber ? "trackBack"
                                                                                      : "";
        pages.append(QVariantMap{{"kind", section.kind},
                                 {"title", section.title},
                                 {"entries", entries},
                                 {"barBadgeText", section.barBadge ? section.barBadge->text : QString()},
                                 {"barBadgeColor", section.barBadge ? section.barBadge->color : QString()},
                                 {"action", QString::fromLatin1(action)},
                                 {"centerText", section.centerText}});
    }
    return pages;
}

AgentOrderInfoViewModel::AgentOrderInfoViewModel(AgentOrderRespondV2Entity order,
                                                 bool remoteSupported, QObject* parent)
    : QObject(parent), order_(std::move(order)) {
    const int count = agentPageCount(order_.step, remoteSupported);
    for (int i = 0; i < count; ++i) sections_.append(agentSection(order_, i, count, remoteSupported));
    pages_ = sectionsToVariant(sections_);
}

void AgentOrderInfoViewModel::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == currentPage_) return;
    currentPage_ = page;
    emit currentPageChanged();
}

void AgentOrderInfoViewModel::copyOrderNumber(const QString& number) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(number);
    SnackBarService::instance().show(QStringLiteral("订单编号已复制"), 4000);
}

void AgentOrderInfoViewModel::openInquiryDuration() {
    if (closed_) return;
    sheet_ = new InquiryDurationAddonViewModel(order_.id, true, &QDate::currentDate, this);
    connect(sheet_, &InquiryDurationAddonViewModel::finished, this, [this] { close(true); });
    emit inquiryDurationRequested(sheet_);
}

void AgentOrderInfoViewModel::openTrackBack() {
    if (closed_) return;
    trackBack_ = new TrackBackViewModel(order_.id, this);
    connect(trackBack_, &TrackBackViewModel::accepted, this, [this] { close(true); });
    emit trackBackRequested(trackBack_);
}

void AgentOrderInfoViewModel::close(bool accepted) {
    if (closed_) return;
    closed_ = true;
    emit closed(accepted);
}

}  // namespace agent
