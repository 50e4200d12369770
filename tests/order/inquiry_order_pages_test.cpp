// The inquiry and consultation order tabs' logic against the HTTPS fake back
// end: the rows, the detail dialog's recommendable doctors, the question and
// result dialogs and how they close the dialog, and copying a purchase's
// order number.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "console_fixture.h"
#include "inquiry_order_samples.h"
#include "order/consult_text_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_order_info_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "test_main.h"

using namespace agent;
using order_samples::Json;

namespace {

const QString kInquiryList = QStringLiteral("/manager/order/inquiry/");
const QString kConsultList = QStringLiteral("/manager/order/consult/");
const QString kQuestion = QStringLiteral("/manager/inquiry/consultationContent");
const QString kResult = QStringLiteral("/manager/inquiry/consultationResult");
const QString kDoctors = QStringLiteral("/manager/inquiry/allDoctor");

Json doctor(const char* id) {
    return Json{{"id", id},
                {"name", "周明"},
                {"fee", 5000},
                {"feeText", "50.00"},
                {"departmentName", "内科"},
                {"departmentId", "dep-1"},
                {"hospitalName", "仁和医院"},
                {"hospitalArea", "主院区"},
                {"hospitalId", "h-1"}};
}

}  // namespace

class InquiryOrderPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Qt Test runs this before each test function and again before each data row, so a test starts
    // from these answers and sets its own for the paths it needs to behave otherwise. Order "7" is
    // at step 4 and order "8" at step 5.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-i"));
        fixture.answerPlain("GET", kInquiryList,
                            Json::array({order_samples::inquiryOrder("7", 4, -1),
                                         order_samples::inquiryOrder("8", 5, 1, 2)}));
        fixture.answerPlain("POST", kDoctors, Json::array({doctor("d-1"), doctor("d-2")}));
    }

    void rowsAndTheRecommendableDoctors() {
        InquiryOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 2);
        QCOMPARE(page.rows()->value(0, "step").toString(), QStringLiteral("4"));
        QCOMPARE(page.rows()->value(0, "badges").toList().size(), 4);
        page.openDetails("7");
        InquiryOrderInfoViewModel* details = page.openDetailsPage();
        QVERIFY(details);
        QCOMPARE(details->pageCount(), 4);
        // Taken before the next wait runs the event loop, so this is the state before the doctors'
        // answer is handled. Comparing with it afterwards shows that their arrival changed no
        // page.
        const QVariantList pages = details->pages();
        QTRY_COMPARE(details->recommendableDoctorCount(), 2);
        // A failed count check above ends the test, so index 1 exists here and its id can be
        // dereferenced. Finding "d-2" there also shows that the answer's order is kept.
        QCOMPARE(*details->recommendableDoctors().value(1).id, QStringLiteral("d-2"));
        // Kept with the details, not shown: no page changes when they arrive.
        QCOMPARE(details->pages(), pages);
        // The body is compared as exact text, so an additional field or different spacing would
        // fail the test as well as a wrong flowId.
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", kDoctors).value(0)),
                 QStringLiteral(R"({"flowId":"7"})"));
    }

    void aFailedDoctorRequestLeavesThePage() {
        fixture.answerFailure("POST", kDoctors, "订单不存在");
        InquiryOrderInfoViewModel details(
            InquiryOrderRespondEntity::fromJson(order_samples::inquiryOrder("7", 1)), true);
        const QVariantList pages = details.pages();
        QTRY_COMPARE(fixture.requestCount("POST", kDoctors), 1);
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(details.recommendableDoctorCount(), 0);
        QCOMPARE(details.pages(), pages);
    }

    // The question dialog starts with the current question, which is sent
    // unchanged; an accepted text closes the order's dialog with true and the
    // list reloads. A refused one keeps the dialog with its text.
    void theQuestion_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theQuestion() {
        QFETCH(bool, succeeds);
        // Both rows run the same steps and differ in the back end's answer. The message is used
        // for the fake answer and for the expected snack bar, so the test also checks that the
        // back end's own text reaches the user.
        const QString message = succeeds ? QStringLiteral("问诊问题已提交，等待用户确认")
                                         : QStringLiteral("问诊问题正在等待用户确认");
        if (succeeds)
            fixture.answerPlain("PUT", kQuestion, nullptr, message);
        else
            fixture.answerFailure("PUT", kQuestion, message);
        InquiryOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 2);
        page.openDetails("7");
        InquiryOrderInfoViewModel* details = page.openDetailsPage();
        // A spy records only signals emitted after it is created, so both must exist before the
        // action runs and the dialog is submitted.
        QSignalSpy asked(details, &OrderDetailsViewModel::consultTextRequested);
        QSignalSpy closed(details, &OrderDetailsViewModel::closed);
        details->runAction("consultQuestion");
        // The first value(0) picks the first emission and the second its first argument. With no
        // emission both fall back to empty values and the cast gives null, which the next check
        // reports.
        auto* dialog = asked.value(0).value(0).value<ConsultTextViewModel*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("请输入问诊问题"));
        QCOMPARE(dialog->label(), QStringLiteral("问诊问题"));
        QCOMPARE(dialog->content()->text(), QStringLiteral("最近血压多少？"));
        dialog->submit();
        dialog->submit();  // a double click sends once
        // The message appears in both cases, so it marks the moment when the answer has been
        // handled. Only then does a count of one show that the second submit sent nothing.
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), message);
        QCOMPARE(fixture.requestCount("PUT", kQuestion), 1);
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("PUT", kQuestion).value(0)),
                 QStringLiteral(R"({"content":"最近血压多少？","flowId":"7"})"));
        if (succeeds) {
            // Compared without waiting, so the details must have closed by the time the message is
            // visible.
            QCOMPARE(closed.size(), 1);
            QCOMPARE(closed.value(0).value(0).toBool(), true);
            // The first GET filled the list when the page was created; the second is the reload
            // after the accepted question.
            QTRY_COMPARE(fixture.requestCount("GET", kInquiryList), 2);
        } else {
            // Nothing observable marks a dialog that stays open, so the test waits for quiet
            // before checking that no close was signalled and the text is still there.
            QVERIFY(fixture.staysQuiet());
            QCOMPARE(closed.size(), 0);
            QCOMPARE(dialog->content()->text(), QStringLiteral("最近血压多少？"));
        }
    }

    // A new question and the result start empty; an empty field shows its
    // error as the user types and sends nothing.
    void anEmptyFieldSendsNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("path");
        QTest::newRow("question") << "question"
                                  << "请输入问诊问题" << kQuestion;
        QTest::newRow("result") << "result"
                                << "请输入问诊结果" << kResult;
    }
    void anEmptyFieldSendsNothing() {
        QFETCH(QString, action);
        QFETCH(QString, error);
        QFETCH(QString, path);
        InquiryOrderInfoViewModel details(
            InquiryOrderRespondEntity::fromJson(order_samples::inquiryOrder("7", 3)), true);
        QSignalSpy asked(&details, &OrderDetailsViewModel::consultTextRequested);
        details.runAction(action);
        auto* dialog = asked.value(0).value(0).value<ConsultTextViewModel*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->content()->text(), QString());
        dialog->content()->edit("x");
        QCOMPARE(dialog->content()->error(), QString());
        dialog->content()->edit("");
        QCOMPARE(dialog->content()->error(), error);
        // The details ask for the recommendable doctors once, on their own.
        QTRY_COMPARE(fixture.requestCount("POST", kDoctors), 1);
        dialog->submit();
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("PUT", path), 0);
    }

    void anAcceptedResultClosesTheDetails() {
        fixture.answerPlain("PUT", kResult, nullptr, "问诊结果已提交");
        // Order "8" is at step 5, where the result is written. With no list around it, the closed
        // signal carrying true is the whole outcome to check; the reload is covered by the
        // question test.
        InquiryOrderInfoViewModel details(
            InquiryOrderRespondEntity::fromJson(order_samples::inquiryOrder("8", 5, 1, 2)), true);
        QSignalSpy asked(&details, &OrderDetailsViewModel::consultTextRequested);
        QSignalSpy closed(&details, &OrderDetailsViewModel::closed);
        details.runAction("result");
        auto* dialog = asked.value(0).value(0).value<ConsultTextViewModel*>();
        QCOMPARE(dialog->title(), QStringLiteral("请输入问诊结果"));
        dialog->content()->edit("按时服药");
        dialog->submit();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.value(0).value(0).toBool(), true);
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("PUT", kResult).value(0)),
                 QStringLiteral(R"({"content":"按时服药","flowId":"8"})"));
    }

    void consultationOrderRows() {
        using namespace order_samples;
        fixture.answerPlain(
            "GET", kConsultList,
            Json::array({consultOrder("c-1", 2, "2024-06-01", "2024-06-30", "12",
                                      Json::array({consultPurchase("C-1", 2, "2024-06-01",
                                                                   "2024-06-30", "12")}),
                                      Json::array({"胃镜报告"})),
                         consultOrder("c-2", 1, "1970-01-01", "1970-01-01", "0", Json::array(),
                                      Json::array())}));
        ConsultationServiceViewModel page;
        QTRY_COMPARE(page.rows()->count(), 2);
        const KeyedListModel& rows = *page.rows();
        QCOMPARE(rows.value(0, "title").toString(), QStringLiteral("咨询服务-就诊人:张三"));
        QCOMPARE(rows.value(0, "badgeText").toString(),
                 QStringLiteral("于2024-06-30到期 (剩余12天)"));
        QCOMPARE(rows.value(0, "diseaseTitle").toString(), QStringLiteral("确诊疾病:慢性胃炎"));
        QCOMPARE(rows.value(0, "diseaseText").toString(), QStringLiteral("需求描述:请专家看报告"));
        // Each document's card shows its text on both lines.
        QCOMPARE(rows.value(0, "documents").toStringList(), QStringList{"胃镜报告\n胃镜报告"});
        QCOMPARE(
            rows.value(0, "purchases").toList().value(0).toMap().value("orderNumber").toString(),
            QStringLiteral("C-1"));
        QCOMPARE(rows.value(1, "badgeText").toString(), QStringLiteral("未生效或已失效"));
        QVERIFY(rows.value(1, "purchases").toList().isEmpty());
        page.copyOrderNumber("C-1");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("C-1"));
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("订单编号已复制"));
    }

    void aFailedConsultationListIsNoEmptyList() {
        fixture.answerFailure("GET", kConsultList, "系统繁忙");
        ConsultationServiceViewModel page;
        // Waiting for the failure text ensures that empty() is read after the answer has arrived,
        // not while the list is still loading. A failed load must not look like a list without
        // orders.
        QTRY_VERIFY(!page.failureText().isEmpty());
        QVERIFY(!page.empty());
    }

  private:
    // One fixture serves all tests: it is set up and torn down once for the class, and reset in
    // init() so that requests counted in one test don't carry over to the next.
    ConsoleFixture fixture;
};

// The clipboard check needs a QGuiApplication, so this test runs with Gui.
AGENT_TEST_MAIN(InquiryOrderPagesTest, Gui)
#include "inquiry_order_pages_test.moc"
