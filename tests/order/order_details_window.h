// Reaching an order's details dialog in the order page's window, the way a
// user does: a click on the order's row, then the dialog's pages sliding to
// the one asked for. The agency and the inquiry tabs open their orders alike.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <functional>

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

// A sheet (or dialog) holding the user's input, dismissed by `dismiss`:
// it asks first; "取消" keeps it open with the input (`inputKept`), and a
// second dismissal that is confirmed with "放弃" closes it.
inline void dismissAskingFirst(QObject* sheet, const std::function<void()>& dismiss,
                               const std::function<bool()>& inputKept) {
    auto* discard = sheet->findChild<QObject*>(QStringLiteral("discardChangesDialog"));
    QVERIFY(discard);
    dismiss();
    QTRY_VERIFY(discard->property("opened").toBool());
    QCOMPARE(discard->property("title").toString(), QStringLiteral("放弃未保存的修改？"));
    clickItem(findItem(discard, "cancelButton"));
    QTRY_VERIFY(!discard->property("visible").toBool());
    QVERIFY(sheet->property("opened").toBool());
    QVERIFY(inputKept());

    dismiss();
    QTRY_VERIFY(discard->property("opened").toBool());
    QPointer<QObject> closing(sheet);
    clickItem(findItem(discard, "confirmButton"));
    QTRY_VERIFY(!closing || !closing->property("visible").toBool());
}
