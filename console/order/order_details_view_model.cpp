/*
 * Keeps the pages of an order's detail dialog in two forms, the sections for C++ and the maps made
 * from them for QML, along with the page shown and whether the dialog is closed. Page changes all
 * go through setCurrentPage, which keeps them in range. The action name in each map is what QML
 * passes back to runAction, so names here and in the overrides must match.
 */
#include "order/order_details_view_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>
#include <algorithm>

#include "ui/snack_bar_service.h"

namespace agent {
namespace {

struct ActionLook {
    const char* name;
    QString text;
    const char* icon;
};

ActionLook actionLook(OrderSectionAction action) {
    switch (action) {
        case OrderSectionAction::AddInquiryDuration:
            return {"duration", QStringLiteral("添加问诊时长信息"), "alarm"};
        case OrderSectionAction::AddExpressNumber:
            return {"trackBack", QStringLiteral("添加快递单号"), "add"};
        case OrderSectionAction::AddQuestion:
            return {"question", QStringLiteral("添加问题"), "list"};
        case OrderSectionAction::WriteQuestion:
            return {"consultQuestion", QStringLiteral("填写问诊问题"), "read_more"};
        case OrderSectionAction::WriteResult:
            return {"result", QStringLiteral("填写问诊问题"), "read_more"};
        case OrderSectionAction::None:
            break;
    }
    // No action gives three empty strings, so the map's keys exist on every page.
    return {"", QString(), ""};
}

}  // namespace

QVariantList sectionsToVariant(const QList<OrderSection>& sections) {
    QVariantList pages;
    for (const OrderSection& section : sections) {
        QVariantList entries;
        for (const OrderEntry& entry : section.entries) entries.append(entry.toVariant());
        const ActionLook look = actionLook(section.action);
        pages.append(
            QVariantMap{{"kind", section.kind},
                        {"title", section.title},
                        {"entries", entries},
                        {"barBadgeText", section.barBadge ? section.barBadge->text : QString()},
                        {"barBadgeColor", section.barBadge ? section.barBadge->color : QString()},
                        {"action", QString::fromLatin1(look.name)},
                        {"actionText", look.text},
                        {"actionIcon", QString::fromLatin1(look.icon)},
                        {"centerText", section.centerText}});
    }
    return pages;
}

// Emits nothing, and QML reads pages and pageCount as constants, so this belongs in the subclass's
// constructor.
void OrderDetailsViewModel::setSections(QList<OrderSection> sections) {
    sections_ = std::move(sections);
    pages_ = sectionsToVariant(sections_);
}

void OrderDetailsViewModel::setCurrentPage(int page) {
    // With 3 pages, 5 becomes 2 and -1 becomes 0. The inner max keeps the upper bound at 0 when
    // there are no pages, as std::clamp needs bounds in order.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == currentPage_) return;
    currentPage_ = page;
    emit currentPageChanged();
}

void OrderDetailsViewModel::showActionPage() {
    // Searches from the back, so the later of two pages with actions wins.
    for (int page = pageCount() - 1; page >= 0; --page)
        if (sections_.at(page).action != OrderSectionAction::None) return setCurrentPage(page);
    // Without pages this passes -1, which is clamped to 0.
    setCurrentPage(pageCount() - 1);
}

void OrderDetailsViewModel::copyOrderNumber(const QString& number) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(number);
    SnackBarService::instance().show(QStringLiteral("订单编号已复制"), 4000);
}

void OrderDetailsViewModel::close(bool accepted) {
    if (closed_) return;
    // Set before the signal, so a handler that calls close again returns at once and isClosed
    // already reads true.
    closed_ = true;
    emit closed(accepted);
}

}  // namespace agent
