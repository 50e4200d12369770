// What the detail dialog of any order offers its pages: the pages, fixed
// when it opens, the page shown, copying order numbers, the staff actions of
// the pages' top bars, and closing. It closes with true after an accepted
// change, so that the list reloads; a dismissal closes it with false.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QVariantList>

#include "order/agent_order_sections.h"
#include "order/consult_text_view_model.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/track_back_view_model.h"

namespace agent {

class OrderDetailsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by an order list")

    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    // One map per page: kind, title, entries (maps of OrderEntry::toVariant),
    // barBadgeText, barBadgeColor, action, actionText, actionIcon, centerText.
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool isClosed READ isClosed NOTIFY closed)

  public:
    int pageCount() const { return static_cast<int>(sections_.size()); }
    const QList<OrderSection>& sections() const { return sections_; }
    QVariantList pages() const { return pages_; }
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    bool isClosed() const { return closed_; }

    // Paging by buttons and keys; stays within the pages.
    Q_INVOKABLE void nextPage() { setCurrentPage(currentPage_ + 1); }
    Q_INVOKABLE void previousPage() { setCurrentPage(currentPage_ - 1); }
    // Shows the furthest page whose top bar offers an action (where the
    // order waits for the staff), else the last page (the step reached).
    void showActionPage();

    // Puts the number on the clipboard and says so ("订单编号已复制", 4 s).
    Q_INVOKABLE void copyOrderNumber(const QString& number);

    // The top-bar button of a page ("duration", "trackBack", "question",
    // "consultQuestion", "result"); one this order does not offer does nothing.
    Q_INVOKABLE virtual void runAction(const QString& action) { Q_UNUSED(action) }

    // Closes once; later calls change nothing.
    Q_INVOKABLE void close(bool accepted);
    Q_INVOKABLE void dismiss() { close(false); }

  signals:
    void currentPageChanged();
    void inquiryDurationRequested(agent::InquiryDurationAddonViewModel* sheet);
    void trackBackRequested(agent::TrackBackViewModel* dialog);
    void consultTextRequested(agent::ConsultTextViewModel* dialog);
    void closed(bool accepted);

  protected:
    explicit OrderDetailsViewModel(QObject* parent) : QObject(parent) {}
    void setSections(QList<OrderSection> sections);

  private:
    QList<OrderSection> sections_;
    QVariantList pages_;
    int currentPage_ = 0;
    bool closed_ = false;
};

// The page maps of `sections`, for QML.
QVariantList sectionsToVariant(const QList<OrderSection>& sections);

}  // namespace agent
