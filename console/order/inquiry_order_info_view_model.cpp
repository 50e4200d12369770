/*
 * Cuts the order into pages once, in the constructor, and afterwards answers the pages' action
 * names by making child view models and handing them to QML through signals. The accepted signal
 * of each child runs close(true), which the order list hears as closed(true) and answers with a
 * reload. The order held here stays as it was when the dialog opened, so the new state shows only
 * in a dialog made after that reload.
 */
#include "order/inquiry_order_info_view_model.h"

#include <QDate>

#include "order/inquiry_order_sections.h"
#include "page/complete_entity.h"

namespace agent {

InquiryOrderInfoViewModel::InquiryOrderInfoViewModel(InquiryOrderRespondEntity order,
                                                     bool remoteSupported, QObject* parent)
    : OrderDetailsViewModel(parent), order_(std::move(order)) {
    // Serves twice: as the loop's bound and as the total in each page's title, so the two cannot
    // disagree.
    const int count = inquiryPageCount(order_.step, remoteSupported);
    QList<OrderSection> sections;
    for (int i = 0; i < count; ++i)
        sections.append(inquirySection(order_, i, count, remoteSupported));
    setSections(std::move(sections));
    // The basic page asks for them as it opens; an order without pages has none.
    if (count > 0) fetchRecommendableDoctors();
}

void InquiryOrderInfoViewModel::fetchRecommendableDoctors() {
    client_.allDoctorForRecommend(order_.id).handle(
        this,
        [this](const Resp& resp) {
            if (!resp.success) return;  // the page stays as it is
            try {
                // doctors_ is assigned only once the whole list has been read. A read that throws
                // leaves the earlier list and emits nothing.
                doctors_ = readCompleteList<InquiryAllDoctorsRespondEntity>(resp.result);
            } catch (const std::exception&) {
                return;
            }
            emit recommendableDoctorsChanged();
        },
        [](const QString&) {});
}

void InquiryOrderInfoViewModel::runAction(const QString& action) {
    // A closed dialog can't close a second time, so a child opened now could not report its
    // accepted change to the list.
    if (isClosed()) return;
    // A name that matches none of these, such as "trackBack", falls through without effect.
    if (action == QLatin1String("question")) openText(ConsultTextViewModel::Kind::Question, {});
    if (action == QLatin1String("consultQuestion"))
        openText(ConsultTextViewModel::Kind::Question, order_.consultationContent);
    if (action == QLatin1String("result")) openText(ConsultTextViewModel::Kind::Result, {});
    if (action == QLatin1String("duration")) {
        // The false selects an inquiry order instead of an agency order. This dialog is the
        // sheet's parent and so owns it; sheet_ only observes.
        sheet_ = new InquiryDurationAddonViewModel(order_.id, false, &QDate::currentDate, this);
        connect(sheet_, &InquiryDurationAddonViewModel::accepted, this, [this] { close(true); });
        emit inquiryDurationRequested(sheet_);
    }
}

void InquiryOrderInfoViewModel::openText(ConsultTextViewModel::Kind kind,
                                         const QString& startingText) {
    text_ = new ConsultTextViewModel(kind, order_.id, startingText, this);
    connect(text_, &ConsultTextViewModel::accepted, this, [this] { close(true); });
    emit consultTextRequested(text_);
}

}  // namespace agent
