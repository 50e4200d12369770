// The agency orders end to end against a real agent-backend: signed in
// through the console's own sign-in, orders made with the back end's order
// subcommand, the staff's inquiry period and express number entered through
// the console's own dialogs, and the list reloaded after each.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "order/agent_order_info_view_model.h"
#include "order/agent_order_view_model.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/track_back_view_model.h"
#include "signed_in_console.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Negative while the order has no row, which is what the tests wait on after building a list.
int rowOf(KeyedListModel& rows, const QString& orderId) {
    return rows.indexOf(orderId);
}

// Needs at least one page, since last() may not be called on an empty list.
QString lastTitle(const AgentOrderInfoViewModel& details) {
    return details.pages().last().toMap().value("title").toString();
}

}  // namespace

class OrderE2eTest : public QObject {
    Q_OBJECT

  private:
    // One back end serves the whole class: initTestCase starts it, cleanupTestCase stops it. Its
    // data carries over from test to test, so each test that changes or submits an order makes its
    // own and finds it by id.
    SignedInConsole session;

    // A demo order made by the back end's subcommand, moved to `step`.
    QString createOrder(int step, int patient) {
        // Writes into the data directory of the back end that is already running, so the new order
        // turns up in the next list loaded from it.
        const CommandResult created =
            BackendProcess::run({"order", "create", "--data", session.backend().dataDir(), "--step",
                                 QString::number(step), "--patient", QString::number(patient)});
        if (created.exitCode != 0) qWarning() << created.err;
        // The subcommand prints the id first, followed by a tab. Without a tab indexOf gives -1
        // and left(-1) is empty, so a failed run ends as an empty id, which callers can check.
        return QString::fromUtf8(created.out.left(created.out.indexOf('\t')));
    }

    // The details of the order, opened from its row as a click would.
    AgentOrderInfoViewModel* open(AgentOrderViewModel& list, const QString& id) {
        // Asks for the page anew each time; the tests call this again after a change because the
        // details opened earlier show the order as it was.
        list.openDetails(id);
        return list.openDetailsPage();
    }

  private slots:
    // When this fails QtTest runs none of the test functions, so they can rely on a signed-in
    // session.
    void initTestCase() { QVERIFY2(session.start(), qPrintable(session.lastError())); }

    void cleanupTestCase() { session.stop(); }

    // The demo orders are listed, one row each.
    void theDemoOrdersAreListed() {
        AgentOrderViewModel list(nullptr, [] { return true; });
        // The list loads in the background once it is built; its failure text and rows mean
        // something only after loading has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), 10000);
        QVERIFY2(list.failureText().isEmpty(), qPrintable(list.failureText()));
        // A lower bound, so more orders in the same data do not break the test.
        QVERIFY(list.rows()->count() >= 15);
    }

    void anInquiryPeriodMovesTheOrderToStep5() {
        const QString id = createOrder(4, 6);
        QVERIFY(!id.isEmpty());
        AgentOrderViewModel list(nullptr, [] { return false; });
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*list.rows(), id) >= 0, 10000);
        QCOMPARE(list.rows()->value(rowOf(*list.rows(), id), "step").toString(),
                 QStringLiteral("4"));

        AgentOrderInfoViewModel* details = open(list, id);
        QCOMPARE(details->pageCount(), 3);
        QCOMPARE(details->sections().last().action, OrderSectionAction::AddInquiryDuration);
        // Both spies must exist before the sheet is opened, as a QSignalSpy records only what is
        // emitted after it was made.
        QSignalSpy asked(details, &AgentOrderInfoViewModel::inquiryDurationRequested);
        QSignalSpy closed(details, &AgentOrderInfoViewModel::closed);
        details->openInquiryDuration();
        // Read without waiting, so the request has to be emitted during openInquiryDuration. With
        // no emission the value() calls yield an empty variant and a null pointer, which the next
        // check catches.
        auto* sheet = asked.value(0).value(0).value<InquiryDurationAddonViewModel*>();
        QVERIFY(sheet);
        // From 90 minutes ago until a minute ago.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-90 * 60);
        const QDateTime end = QDateTime::currentDateTime().addSecs(-60);
        // Day and time are picked separately, and each from its own QDateTime, so a period that
        // crosses midnight works: at 00:30 the start is 23:00 on the day before.
        QVERIFY(sheet->pickStartDay(start.toString("yyyy-MM-dd")));
        sheet->pickStartTime(start.time().hour(), start.time().minute());
        QVERIFY(sheet->beginEnd());
        QVERIFY(sheet->pickEndDay(end.toString("yyyy-MM-dd")));
        sheet->pickEndTime(end.time().hour(), end.time().minute());
        QCOMPARE(sheet->endText(), end.toString("yyyy-MM-dd HH:mm"));
        sheet->submit();
        // submit() returns before the back end has answered; the details page closes once the
        // period has been accepted.
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QCOMPARE(closed.value(0).value(0).toBool(), true);

        // The list reloads; the order is at step 5 with its period and fee.
        QTRY_COMPARE_WITH_TIMEOUT(list.rows()->value(rowOf(*list.rows(), id), "step").toString(),
                                  QStringLiteral("5"), 10000);
        AgentOrderInfoViewModel* reopened = open(list, id);
        QCOMPARE(reopened->pageCount(), 4);
        QCOMPARE(lastTitle(*reopened), QStringLiteral("问诊时长(4/4)"));
        const OrderSection& period = reopened->sections().last();
        // Both times are compared to the minute, the precision the sheet's pickers take.
        QCOMPARE(period.entries.value(1).text,
                 QStringLiteral("开始时间:%1\n离开时间:%2")
                     .arg(start.toString("yyyy-MM-dd HH:mm"), end.toString("yyyy-MM-dd HH:mm")));
        // Only the currency sign is checked, so the test does not depend on the amount charged for
        // the period.
        QVERIFY(period.entries.value(4).text.startsWith(QStringLiteral("￥")));
        reopened->dismiss();
    }

    void anExpressNumberCompletesTheReturn() {
        const QString id = createOrder(6, 7);  // a patient who wants the documents back
        QVERIFY(!id.isEmpty());
        AgentOrderViewModel list(nullptr, [] { return false; });
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*list.rows(), id) >= 0, 10000);

        AgentOrderInfoViewModel* details = open(list, id);
        QCOMPARE(lastTitle(*details), QStringLiteral("邮寄信息(5/5)"));
        QCOMPARE(details->sections().last().action, OrderSectionAction::AddExpressNumber);
        QSignalSpy asked(details, &AgentOrderInfoViewModel::trackBackRequested);
        QSignalSpy closed(details, &AgentOrderInfoViewModel::closed);
        details->openTrackBack();
        auto* dialog = asked.value(0).value(0).value<TrackBackViewModel*>();
        QVERIFY(dialog);
        dialog->expressNumber()->edit("SF2024050101");
        dialog->submit();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        // Read without a wait of its own, so the message must have been shown by the time the
        // closing is seen.
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("快递单号已添加"));

        // The row is looked up again on every poll, because the reload may change its position.
        QTRY_COMPARE_WITH_TIMEOUT(list.rows()->value(rowOf(*list.rows(), id), "step").toString(),
                                  QStringLiteral("7"), 10000);
        QCOMPARE(list.rows()->value(rowOf(*list.rows(), id), "stateText").toString(),
                 QStringLiteral("订单已完成"));
        AgentOrderInfoViewModel* reopened = open(list, id);
        QCOMPARE(lastTitle(*reopened), QStringLiteral("订单已完成"));
        // The completion page is now the last, so the return page is reached by its index: it was
        // 5/5 before, which is index 4.
        const OrderSection& back = reopened->sections().at(4);
        QCOMPARE(back.entries.last().title, QStringLiteral("已寄出"));
        QCOMPARE(back.entries.last().text, QStringLiteral("快递单号:SF2024050101"));
        QCOMPARE(back.action, OrderSectionAction::None);
    }

    // The back end's refusal reaches the dialog, which stays open.
    void aRefusedExpressNumberKeepsTheDialog() {
        const QString id = createOrder(5, 7);
        AgentOrderViewModel list(nullptr, [] { return false; });
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*list.rows(), id) >= 0, 10000);
        // Built straight from the id, without a details page, so the number can be submitted for
        // an order that is still at step 5.
        TrackBackViewModel dialog(id);
        QSignalSpy accepted(&dialog, &TrackBackViewModel::accepted);
        dialog.expressNumber()->edit("SF1");
        dialog.submit();
        // The snack bar service is shared by all tests and may still hold an earlier message, so
        // this waits until the refusal has replaced it.
        QTRY_COMPARE_WITH_TIMEOUT(SnackBarService::instance().last(),
                                  QStringLiteral("订单当前不在寄回资料的阶段"), 10000);
        // Checked only after the refusal has arrived; before that, zero would merely mean that no
        // answer had come yet.
        QCOMPARE(accepted.size(), 0);
    }
};

AGENT_TEST_MAIN(OrderE2eTest, Gui)
#include "order_e2e_test.moc"
