// The agency order workflow in process: the inquiry fee of each charging
// plan, the staff's inquiry period and express number with what they refuse,
// and the moves of demo orders.
#include <QtTest>

#include "features/order/order_messages.h"
#include "features/order/order_workflow.h"
#include "http/api_error.h"
#include "support/time_text.h"
#include "test_main.h"

using namespace agent_backend;

namespace {

// Amounts are in hundredths of the unit shown in texts: an hourFee of 10000 is expected as "100"
// and a fee of 5000 as "50". The three stage fees differ, so a fee taken from the wrong stage
// changes the sum a test sees.
InquiryServiceTerms terms(int plan) {
    InquiryServiceTerms t;
    t.name = "代办问诊时长";
    t.hourFee = 10000;
    t.hourStart = 1;
    t.step1Fee = 3000;
    t.step2Fee = 5000;
    t.step3Fee = 8000;
    t.plan = plan;
    t.planDescription = "plan";
    t.type = 1;
    t.typeName = "代办";
    return t;
}

// The two flags steer the workflow. With sendByPost an order needs an extra move at step 4 before
// it takes an inquiry period, and without returnByPost it refuses a return express number.
PatientChoices choices(bool sendByPost, bool returnByPost) {
    PatientChoices c;
    c.userName = "用户1";
    c.patientName = "张三";
    c.age = 41;
    c.processDate = "2024-05-02 09:30";
    c.appendNeeded = 1;
    c.remoteNeeded = -1;
    c.sendByPost = sendByPost;
    c.returnByPost = returnByPost;
    c.documents = {"images/a.png"};
    return c;
}

// A running order moved on to `step`.
Json orderAt(int step, bool sendByPost = false, bool returnByPost = true) {
    // Stops at the first move that reaches `step`. With sendByPost and step 4 the documents are
    // therefore still not posted, which the refusal tests rely on.
    const PatientChoices c = choices(sendByPost, returnByPost);
    Json order = newAgentOrder("o-1", c);
    const std::int64_t now = nowMs();
    // The bound keeps a step that is not reached from looping for ever. Ten is enough: the longest
    // way, with documents sent by post, takes seven moves to step 7.
    for (int moves = 0; order.value("step", 0) < step && moves < 10; ++moves)
        advanceOrder(order, c, terms(1), now);
    return order;
}

// Keeps the first 16 characters, as in "2024-05-02 09:30", because a time with seconds is refused.
// Two times taken from one `now` lose the same seconds, so their distance stays a whole number of
// minutes.
std::string minuteText(std::int64_t ms) {
    return formatLocalTime(ms).substr(0, 16);
}

// Gives the message of the ApiError that the action throws, or an empty string if it throws
// nothing, so a refusal that fails to come shows up as a wrong message. Other exceptions pass
// through.
QString refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const ApiError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

}  // namespace

// Qt Test runs a slot with a `_data` twin once for each row. The tests build their own order and
// look at its JSON directly, so they need no database or server and can run in any order.
class BackendOrderWorkflowTest : public QObject {
    Q_OBJECT

  private slots:
    void inquiryFee_data() {
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("fee");
        QTest::newRow("plan 1: within the free hour") << 1 << 60 << qint64(0);
        // 75 minutes less the free hour leave 15, which is the first stage.
        QTest::newRow("plan 1: a first stage after it") << 1 << 75 << qint64(3000);
        // 150 minutes less the free hour leave 90: one full hour at 10000, then 30 minutes that
        // cost the second stage alone, not the first and second added.
        QTest::newRow("plan 1: a full hour and a second stage") << 1 << 150 << qint64(10000 + 5000);
        QTest::newRow("plan 1: a third stage") << 1 << 105 << qint64(8000);
        // Nothing is free here, so 90 minutes cost the same as 150 do under plan 1.
        QTest::newRow("plan 2: from the first minute") << 2 << 90 << qint64(10000 + 5000);
        QTest::newRow("plan 2: exactly two hours") << 2 << 120 << qint64(20000);
        QTest::newRow("plan 3: the hour fee once") << 3 << 30 << qint64(10000);
        // The 70 minutes after the first hour cost four stages that are added up, and the fourth
        // starts again at the first fee. The rows fit stages of 20 minutes, the last one counted
        // in full.
        QTest::newRow("plan 3: then stages in turn")
            << 3 << 130 << qint64(10000 + 3000 + 5000 + 8000 + 3000);
        QTest::newRow("no time, no fee") << 2 << 0 << qint64(0);
    }
    void inquiryFee() {
        QFETCH(int, plan);
        QFETCH(int, minutes);
        QFETCH(qint64, fee);
        // The qualified name is needed: inside the class, plain inquiryFee would find this slot,
        // which hides the free function.
        QCOMPARE(agent_backend::inquiryFee(terms(plan), minutes), fee);
    }

    void durationTexts() {
        // A part that is zero is left out, both the minutes of 120 and the hours of 45.
        QCOMPARE(QString::fromStdString(durationText(90)), QStringLiteral("1小时30分钟"));
        QCOMPARE(QString::fromStdString(durationText(120)), QStringLiteral("2小时"));
        QCOMPARE(QString::fromStdString(durationText(45)), QStringLiteral("45分钟"));
    }

    // An accepted period moves step 4 to 5 with the fee of the plan.
    void anInquiryPeriodMovesStep4To5() {
        Json order = orderAt(4);
        const std::int64_t now = nowMs();
        // From 150 to 60 minutes ago makes a period of 90 minutes that ends well before `now`.
        const std::string start = minuteText(now - 150 * 60'000);
        const std::string end = minuteText(now - 60 * 60'000);
        enterInquiryPeriod(order, terms(1), start, end, now);
        QCOMPARE(order["step"].get<int>(), 5);
        const Json& duration = order["duration"];
        QCOMPARE(QString::fromStdString(duration["start"].get<std::string>()),
                 QString::fromStdString(start));
        QCOMPARE(QString::fromStdString(duration["duration"].get<std::string>()),
                 QStringLiteral("1小时30分钟"));
        // Plan 1 leaves 30 of the 90 minutes to pay, which is the second stage.
        QCOMPARE(duration["fee"].get<qint64>(), qint64(5000));
        QCOMPARE(QString::fromStdString(duration["feeText"].get<std::string>()),
                 QStringLiteral("50"));
        QCOMPARE(QString::fromStdString(duration["hourFee"].get<std::string>()),
                 QStringLiteral("100"));
        QCOMPARE(duration["type"]["value"].get<int>(), 1);
        QCOMPARE(order["inquiryPaymentState"]["value"].get<int>(), 1);
    }

    void inquiryPeriodRefusals_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("byPost");
        QTest::addColumn<int>("startAgo");  // minutes before now
        QTest::addColumn<int>("endAgo");
        QTest::addColumn<QString>("message");
        // The period, from 90 to 10 minutes ago, is a valid one, so only the step can be the cause
        // of the refusal.
        QTest::newRow("step 3") << 3 << false << 90 << 10
                                << QString::fromUtf8(order_messages::kNotAwaitingPeriod.data());
        QTest::newRow("step 5") << 5 << false << 90 << 10
                                << QString::fromUtf8(order_messages::kNotAwaitingPeriod.data());
        QTest::newRow("documents by post not yet sent")
            << 4 << true << 90 << 10
            << QString::fromUtf8(order_messages::kDocumentsNotArrived.data());
        QTest::newRow("end before start")
            << 4 << false << 10 << 90
            << QString::fromUtf8(order_messages::kPeriodEndsBeforeStart.data());
        // An empty period counts as one that ends before its start, so zero minutes are not
        // accepted.
        QTest::newRow("end equal to start")
            << 4 << false << 30 << 30
            << QString::fromUtf8(order_messages::kPeriodEndsBeforeStart.data());
        // A negative number of minutes ago lies ahead: the end is 30 minutes after now.
        QTest::newRow("end in the future")
            << 4 << false << 30 << -30 << QString::fromUtf8(order_messages::kPeriodInFuture.data());
        // From 2000 to 10 minutes ago is 1990 minutes, more than the 1440 of a day.
        QTest::newRow("longer than a day")
            << 4 << false << 2000 << 10 << QString::fromUtf8(order_messages::kPeriodTooLong.data());
    }
    void inquiryPeriodRefusals() {
        QFETCH(int, step);
        QFETCH(bool, byPost);
        QFETCH(int, startAgo);
        QFETCH(int, endAgo);
        QFETCH(QString, message);
        Json order = orderAt(step, byPost);
        const Json before = order;
        const std::int64_t now = nowMs();
        QCOMPARE(refusal([&] {
                     enterInquiryPeriod(order, terms(1), minuteText(now - startAgo * 60'000LL),
                                        minuteText(now - endAgo * 60'000LL), now);
                 }),
                 message);
        // A refused period must leave the order exactly as it was, with no half-filled duration or
        // changed step.
        QCOMPARE(order, before);
    }

    void aBadlyWrittenTimeIsRefused_data() {
        QTest::addColumn<QString>("start");
        QTest::newRow("seconds") << "2024-05-01 09:00:00";
        QTest::newRow("a T") << "2024-05-01T09:00";
        QTest::newRow("no such day") << "2024-02-30 09:00";
        QTest::newRow("empty") << "";
    }
    void aBadlyWrittenTimeIsRefused() {
        QFETCH(QString, start);
        Json order = orderAt(4);
        // The end is well written and in the past, so the start alone causes the refusal.
        QCOMPARE(refusal([&] {
                     enterInquiryPeriod(order, terms(1), start.toStdString(), "2024-05-01 10:30",
                                        nowMs());
                 }),
                 QString::fromUtf8(order_messages::kBadPeriodTime.data()));
    }

    void anExpressNumberCompletesTheReturn() {
        Json order = orderAt(6);
        enterReturnExpressNumber(order, "SF-1234567");
        QCOMPARE(order["step"].get<int>(), 7);
        QCOMPARE(order["state"].get<int>(), 1);
        QCOMPARE(QString::fromStdString(order["trackBack"]["expressNumber"].get<std::string>()),
                 QStringLiteral("SF-1234567"));
    }

    void expressNumberRefusals_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("step 5") << 5 << true << "SF1"
                                << QString::fromUtf8(order_messages::kNotAwaitingReturn.data());
        // An order without a return still passes through step 6, so the step alone does not allow
        // a number and this case has its own message.
        QTest::newRow("no return needed")
            << 6 << false << "SF1" << QString::fromUtf8(order_messages::kNoReturnNeeded.data());
        QTest::newRow("not a number")
            << 6 << true << "SF 1;x" << QString::fromUtf8(order_messages::kBadExpressNumber.data());
        QTest::newRow("too long") << 6 << true << QString(41, 'A')
                                  << QString::fromUtf8(order_messages::kBadExpressNumber.data());
    }
    void expressNumberRefusals() {
        QFETCH(int, step);
        QFETCH(bool, returned);
        QFETCH(QString, number);
        QFETCH(QString, message);
        Json order = orderAt(step, false, returned);
        QCOMPARE(refusal([&] { enterReturnExpressNumber(order, number.toStdString()); }), message);
    }

    void aSecondExpressNumberIsRefused() {
        Json order = orderAt(6);
        // Set by hand, because entering the first number through the function would move the order
        // on to step 7, and the second would no longer meet an order at step 6.
        order["trackBack"]["expressNumber"] = "SF1";
        QCOMPARE(refusal([&] { enterReturnExpressNumber(order, "SF2"); }),
                 QString::fromUtf8(order_messages::kAlreadyReturned.data()));
    }

    // Ended orders take no change; a refund marks what was paid as refunded.
    void endedOrders() {
        // At step 5 the basic fee is paid while the inquiry fee is only set, so one order shows
        // both a payment that is refunded and one that stays as it was.
        Json order = orderAt(5);
        endOrder(order, 4);
        QCOMPARE(order["state"].get<int>(), 4);
        QCOMPARE(order["basicPaymentState"]["value"].get<int>(), 3);
        QCOMPARE(order["inquiryPaymentState"]["value"].get<int>(), 1);  // never paid
        QCOMPARE(refusal([&] { advanceOrder(order, choices(false, true), terms(1), nowMs()); }),
                 QString::fromUtf8(order_messages::kOrderNotRunning.data()));
    }

    // The patient's moves fill in each part as the order reaches it.
    void movingOnFillsInTheParts() {
        const PatientChoices c = choices(true, true);
        Json order = newAgentOrder("o-2", c);
        QVERIFY(order["registrationOrderInfo"].is_null());
        const std::int64_t now = nowMs();
        advanceOrder(order, c, terms(1), now);
        QCOMPARE(order["step"].get<int>(), 2);
        QCOMPARE(order["appendNeeded"].get<int>(), 1);
        QVERIFY(order["appendRegisteredOrderInfo"].is_object());
        // Two moves, from step 2 through 3 to 4.
        advanceOrder(order, c, terms(1), now);
        advanceOrder(order, c, terms(1), now);
        QCOMPARE(order["step"].get<int>(), 4);
        QVERIFY(order["resources"]["expressNumber"].get<std::string>().empty());
        advanceOrder(order, c, terms(1), now);  // the documents are posted
        QCOMPARE(order["step"].get<int>(), 4);
        QVERIFY(!order["resources"]["expressNumber"].get<std::string>().empty());
        advanceOrder(order, c, terms(1), now);  // the period of the last 90 minutes
        QCOMPARE(order["step"].get<int>(), 5);
        QCOMPARE(order["duration"]["fee"].get<qint64>(), qint64(5000));
        // From step 5 to 6, where the wish for a return by post is written into the order.
        advanceOrder(order, c, terms(1), now);
        QCOMPARE(order["trackBack"]["trackBack"].get<int>(), 1);
        advanceOrder(order, c, terms(1), now);
        QCOMPARE(order["step"].get<int>(), 7);
        QCOMPARE(order["state"].get<int>(), 1);
    }
};

AGENT_TEST_MAIN(BackendOrderWorkflowTest, Core)
#include "backend_order_workflow_test.moc"
