// Inquiry and consultation-service orders end to end against a real
// agent-backend: an inquiry order made with the back end's order subcommand,
// its question written through the console's dialog, answered by the
// patient with the subcommand, the inquiry period and the result entered
// through the console, and the list reloaded after each; the demo
// consultation orders listed with their validity.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "order/consult_text_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/inquiry_order_info_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "signed_in_console.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

class InquiryOrderE2eTest : public QObject {
    Q_OBJECT

  private:
    SignedInConsole session;

    CommandResult order(const QStringList& arguments) {
        CommandResult result = BackendProcess::run(
            QStringList{"order"} + arguments.mid(0, 1) +
            QStringList{"--data", session.backend().dataDir()} + arguments.mid(1));
        if (result.exitCode != 0) qWarning() << result.err;
        return result;
    }

    static QString idOf(const CommandResult& result) {
        return QString::fromUtf8(result.out.left(result.out.indexOf('\t')));
    }

    // The list reloaded by the details' accepted change shows the order at `step`.
    static void waitForStep(InquiryOrderViewModel& list, const QString& id, const QString& step) {
        QTRY_COMPARE_WITH_TIMEOUT(list.rows()->value(list.rows()->indexOf(id), "step").toString(),
                                  step, 10000);
    }

    static InquiryOrderInfoViewModel* open(InquiryOrderViewModel& list, const QString& id) {
        list.openDetails(id);
        return list.openDetailsPage();
    }

    // Runs the page's action and returns the text dialog it opened.
    static ConsultTextViewModel* textDialog(InquiryOrderInfoViewModel& details,
                                            const QString& action) {
        QSignalSpy asked(&details, &OrderDetailsViewModel::consultTextRequested);
        details.runAction(action);
        return asked.value(0).value(0).value<ConsultTextViewModel*>();
    }

    // Submits the dialog's text; true when the order's details closed with true.
    static bool submitted(InquiryOrderInfoViewModel& details, ConsultTextViewModel& dialog) {
        QSignalSpy closed(&details, &OrderDetailsViewModel::closed);
        dialog.submit();
        return closed.wait(10000) && closed.value(0).value(0).toBool();
    }

  private slots:
    void initTestCase() { QVERIFY2(session.start(), qPrintable(session.lastError())); }

    void cleanupTestCase() { session.stop(); }

    // The back end has remote service for inquiry orders (its default).
    void aQuestionAPeriodAndAResultFinishTheOrder() {
        const QString id =
            idOf(order({"create", "--kind", "inquiry", "--step", "4", "--patient", "5"}));
        QVERIFY(!id.isEmpty());
        // The patient did not accept the first question.
        QCOMPARE(order({"reject", id}).exitCode, 0);

        InquiryOrderViewModel list(nullptr, [] { return true; });
        QTRY_VERIFY_WITH_TIMEOUT(list.rows()->indexOf(id) >= 0, 10000);
        waitForStep(list, id, "4");
        InquiryOrderInfoViewModel* details = open(list, id);
        QCOMPARE(details->pageCount(), 4);
        QCOMPARE(details->sections().last().action, OrderSectionAction::WriteQuestion);
        QVERIFY(details->sections().last().entries.value(1).struckThrough);
        ConsultTextViewModel* question = textDialog(*details, "consultQuestion");
        QVERIFY(question);
        QVERIFY(!question->content()->text().isEmpty());  // the question not accepted
        question->content()->edit("请说明最近一周的血压记录");
        QVERIFY(submitted(*details, *question));
        QCOMPARE(SnackBarService::instance().last(),
                 QStringLiteral("问诊问题已提交，等待用户确认"));

        // Reloaded: the question awaits the patient, who confirms it.
        QTRY_COMPARE_WITH_TIMEOUT(open(list, id)->sections().last().entries.size(), 3, 10000);
        details = list.openDetailsPage();
        const OrderSection awaiting = details->sections().last();
        QCOMPARE(awaiting.action, OrderSectionAction::None);
        QCOMPARE(awaiting.entries.size(), 3);
        QCOMPARE(awaiting.entries.last().title, QStringLiteral("问诊提问:等待用户确认"));
        QVERIFY(awaiting.entries.last().text.endsWith(QStringLiteral(" 请说明最近一周的血压记录")));
        details->dismiss();
        QCOMPARE(order({"confirm", id}).exitCode, 0);
        list.reload();
        QTRY_COMPARE_WITH_TIMEOUT(open(list, id)->sections().last().action,
                                  OrderSectionAction::AddInquiryDuration, 10000);

        // The inquiry period: step 5, its fee awaiting payment.
        details = list.openDetailsPage();
        QSignalSpy askedSheet(details, &OrderDetailsViewModel::inquiryDurationRequested);
        QSignalSpy closed(details, &OrderDetailsViewModel::closed);
        details->runAction("duration");
        auto* sheet = askedSheet.value(0).value(0).value<InquiryDurationAddonViewModel*>();
        QVERIFY(sheet);
        const QDateTime start = QDateTime::currentDateTime().addSecs(-75 * 60);
        const QDateTime end = QDateTime::currentDateTime().addSecs(-60);
        QVERIFY(sheet->pickStartDay(start.toString("yyyy-MM-dd")));
        sheet->pickStartTime(start.time().hour(), start.time().minute());
        QVERIFY(sheet->beginEnd());
        QVERIFY(sheet->pickEndDay(end.toString("yyyy-MM-dd")));
        sheet->pickEndTime(end.time().hour(), end.time().minute());
        sheet->submit();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        waitForStep(list, id, "5");
        details = open(list, id);
        QCOMPARE(details->sections().last().title, QStringLiteral("问诊时长(5/5)"));
        QCOMPARE(details->sections().last().entries.value(0).badge->text,
                 QStringLiteral("问诊时长服务费(待支付)"));
        QCOMPARE(details->sections().last().action, OrderSectionAction::None);

        // A result before the fee is paid is refused, and its dialog stays.
        ConsultTextViewModel* early = textDialog(*details, "result");
        QSignalSpy accepted(early, &ConsultTextViewModel::accepted);
        early->content()->edit("过早的结果");
        early->submit();
        QTRY_COMPARE_WITH_TIMEOUT(SnackBarService::instance().last(),
                                  QStringLiteral("问诊时长费用尚未支付，不能填写问诊结果"), 10000);
        QCOMPARE(accepted.size(), 0);
        details->dismiss();

        // The patient pays; the result completes the order.
        QCOMPARE(order({"advance", id}).exitCode, 0);
        list.reload();
        QTRY_COMPARE_WITH_TIMEOUT(open(list, id)->sections().last().action,
                                  OrderSectionAction::WriteResult, 10000);
        details = list.openDetailsPage();
        ConsultTextViewModel* result = textDialog(*details, "result");
        result->content()->edit("血压控制良好，继续按时服药，一个月后复查。");
        QVERIFY(submitted(*details, *result));
        waitForStep(list, id, "6");
        QCOMPARE(list.rows()->value(list.rows()->indexOf(id), "stateText").toString(),
                 QStringLiteral("订单已完成"));
        details = open(list, id);
        QCOMPARE(details->pageCount(), 6);
        const OrderSection finished = details->sections().last();
        QCOMPARE(finished.title, QStringLiteral("问诊结果(6/6)"));
        QCOMPARE(finished.entries.value(1).text,
                 QStringLiteral("血压控制良好，继续按时服药，一个月后复查。"));
        QVERIFY(finished.entries.value(1).title.startsWith(QStringLiteral("问诊结果:20")));
    }

    void theDemoConsultationOrdersAreListed() {
        ConsultationServiceViewModel list;
        QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), 10000);
        QVERIFY2(list.failureText().isEmpty(), qPrintable(list.failureText()));
        QCOMPARE(list.rows()->count(), 6);
        QStringList badges;
        for (int row = 0; row < list.rows()->count(); ++row)
            badges.append(list.rows()->value(row, "badgeText").toString());
        QVERIFY(badges.contains(QStringLiteral("已过期")));
        QVERIFY(badges.contains(QStringLiteral("未生效或已失效")));
        QVERIFY(badges.first().startsWith(QStringLiteral("于")));
        QVERIFY(badges.first().endsWith(QStringLiteral("到期 (剩余20天)")));
    }
};

AGENT_TEST_MAIN(InquiryOrderE2eTest, Gui)
#include "inquiry_order_e2e_test.moc"
