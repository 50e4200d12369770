// The detail dialog of one agency order (AgentOrderInfoPage): its pages,
// fixed when it opens, the page shown, copying order numbers, and the two
// staff actions. It closes with true after an accepted change, so that the
// list reloads; a dismissal closes it with false.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "entity/agent_order_respond_v2_entity.h"
#include "order/agent_order_sections.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/track_back_view_model.h"

namespace agent {

class AgentOrderInfoViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agency order list")

    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    // One map per page: kind, title, entries (maps of OrderEntry::toVariant),
    // barBadgeText, barBadgeColor, action ("", "duration", "trackBack"), centerText.
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool isClosed READ isClosed NOTIFY closed)

  public:
    AgentOrderInfoViewModel(AgentOrderRespondV2Entity order, bool remoteSupported,
                            QObject* parent = nullptr);

    const AgentOrderRespondV2Entity& order() const { return order_; }
    int pageCount() const { return static_cast<int>(sections_.size()); }
    const QList<OrderSection>& sections() const { return sections_; }
    QVariantList pages() const { return pages_; }
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    bool isClosed() const { return closed_; }

    // Paging by buttons and keys; stays within the pages.
    Q_INVOKABLE void nextPage() { setCurrentPage(currentPage_ + 1); }
    Q_INVOKABLE void previousPage() { setCurrentPage(currentPage_ - 1); }

    // Puts the number on the clipboard and says so ("订单编号已复制", 4 s).
    Q_INVOKABLE void copyOrderNumber(const QString& number);

    // The inquiry period sheet for this order (agency variant); its end
    // closes this dialog with true.
    Q_INVOKABLE void openInquiryDuration();
    // The express-number dialog; an accepted number closes this dialog with true.
    Q_INVOKABLE void openTrackBack();

    // Closes once; later calls change nothing.
    Q_INVOKABLE void close(bool accepted);
    Q_INVOKABLE void dismiss() { close(false); }

  signals:
    void currentPageChanged();
    void inquiryDurationRequested(agent::InquiryDurationAddonViewModel* sheet);
    void trackBackRequested(agent::TrackBackViewModel* dialog);
    void closed(bool accepted);

  private:
    AgentOrderRespondV2Entity order_;
    QList<OrderSection> sections_;
    QVariantList pages_;
    int currentPage_ = 0;
    bool closed_ = false;
    QPointer<InquiryDurationAddonViewModel> sheet_;
    QPointer<TrackBackViewModel> trackBack_;
};

// The page maps of `sections`, for QML.
QVariantList sectionsToVariant(const QList<OrderSection>& sections);

}  // namespace agent
