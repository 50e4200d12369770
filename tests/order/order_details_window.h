// Reaching an order's details dialog in the order page's window, the way a
// user does: a click on the order's row, then the dialog's pages sliding to
// the one asked for. The agency and the inquiry tabs open their orders alike.
#pragma once

#include <QQuickItem>
#include <QString>
#include <QTest>

#include "order/order_details_view_model.h"
#include "page/keyed_list_model.h"
#include "page_window.h"
#include "quick_test_helpers.h"

// Scrolls the list named `listName` to the order's row, clicks it and waits
// for the details dialog's pages.
inline void clickOrderRow(PageWindow& ui, const char* listName, const agent::KeyedListModel& rows,
                          const QString& id) {
    QQuickItem* list = ui.item(listName);
    QVERIFY(list);
    const int row = rows.indexOf(id);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
    QQuickItem* contentItem = list->property("contentItem").value<QQuickItem*>();
    QQuickItem* rowItem = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem* child : contentItem->childItems())
            if (child->property("orderId").toString() == id) rowItem = child;
        return rowItem != nullptr;
    }());
    clickItem(rowItem);
    QTRY_VERIFY(ui.item("orderPages") && shownOnScreen(ui.item("orderPages")));
}

// Until the dialog's pages stand still on the current one.
inline void waitForPage(PageWindow& ui, const agent::OrderDetailsViewModel& details) {
    QQuickItem* pages = ui.item("orderPages");
    QTRY_COMPARE(pages->property("contentX").toReal(), details.currentPage() * pages->width());
}
