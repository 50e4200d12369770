// The inquiry and consultation order tabs in a real window against the
// HTTPS fake back end: the inquiry rows, an order's question page with a
// struck-through question, the result dialog opened from the inquiry period
// page, and the consultation orders with their validity and copy buttons.
// Any QML warning fails. With AGENT_SCREENSHOT_DIR set, the states are saved.
#include <QtQml/qqmlextensionplugin.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "app/application_window.h"
#include "console_fixture.h"
#include "home/remote_service_flags.h"
#include "inquiry_order_samples.h"
#include "order/consult_text_view_model.h"
#include "order/inquiry_order_info_view_model.h"
#include "order/order_manager_view_model.h"
#include "order_details_window.h"
#include "page_window.h"
#include "picture_answer.h"
#include "quick_test_helpers.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;
using order_samples::Json;

namespace {

const QString kInquiryList = QStringLiteral("/manager/order/inquiry/");
const QString kConsultList = QStringLiteral("/manager/order/consult/");

// Inquiry orders at every step and question state.
Json demoInquiryOrders() {
    Json list = Json::array();
    const char* names[] = {"张秀兰", "李建国", "王芳", "赵磊", "陈静", "刘洋", "周婷", "吴强"};
    const int steps[] = {1, 2, 3, 4, 4, 4, 5, 6};
    const int answers[] = {-1, -1, -1, -1, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        Json order =
            order_samples::inquiryOrder("i-" + std::to_string(i + 1), steps[i], answers[i]);
        order["patientName"] = names[i];
        order["basicOrderInfo"]["patientName"] = names[i];
        if (i == 7) order["state"] = 1;
        if (i == 2) order["userName"] = "";
        list.push_back(order);
    }
    return list;
}

Json demoConsultOrders() {
    using namespace order_samples;
    Json valid = consultOrder(
        "c-1", 2, "2024-06-01", "2024-06-30", "12",
        Json::array({consultPurchase("CO202406010001", 2, "2024-06-01", "2024-06-30", "12"),
                     consultPurchase("CO202406050002", 1, "1970-01-01", "1970-01-01", "30")}),
        Json::array({"胃镜检查报告（2页）"}));
    Json expired = consultOrder(
        "c-2", 4, "2024-04-01", "2024-04-30", "0",
        Json::array({consultPurchase("CO202404010003", 2, "2024-04-01", "2024-04-30", "0")}),
        Json::array());
    expired["patientName"] = "李建国";
    Json none =
        consultOrder("c-3", 1, "1970-01-01", "1970-01-01", "0", Json::array(), Json::array());
    none["patientName"] = "王芳";
    return Json::array({valid, expired, none});
}

}  // namespace

class InquiryOrderQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    PageWindow ui;
    OrderManagerViewModel* viewModel_ = nullptr;  // owned by the window

    InquiryOrderViewModel& inquiryOrders() const { return *viewModel_->inquiryOrders(); }

    void showOrderPage() {
        viewModel_ = &ui.own<OrderManagerViewModel>();
        ui.show("order/OrderManagerFragment.qml", viewModel_);
        clickItem(ui.item("orderTab1"));
        QTRY_VERIFY(viewModel_->inquiryOrders());
        QTRY_COMPARE(inquiryOrders().rows()->count(), 8);
    }

    // Clicks the row of the order and waits for its dialog.
    void openOrder(const QString& id, InquiryOrderInfoViewModel*& details) {
        clickOrderRow(ui, "inquiryOrderList", *inquiryOrders().rows(), id);
        if (QTest::currentTestFailed()) return;
        details = inquiryOrders().openDetailsPage();
    }

    // The text item showing exactly `text` on screen, or null.
    QQuickItem* textOnScreen(const QString& text) const {
        QList<QQuickItem*> pending{ui.window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeLast();
            if (next->property("text").toString() == text && shownOnScreen(next)) return next;
            pending.append(next->childItems());
        }
        return nullptr;
    }

  private slots:
    void initTestCase() {
        ui.setUp(fixture, true);
        // Inquiry orders have remote service in these tests.
        Resp remote;
        remote.success = true;
        remote.result = Json(true);
        takeInquiryRemoteAnswer(remote);
    }
    void cleanupTestCase() { ui.tearDown(fixture); }

    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-q"));
        fixture.answerPlain("GET", "/manager/order/agent/", Json::array());
        fixture.answerPlain("GET", kInquiryList, demoInquiryOrders());
        fixture.answerPlain("GET", kConsultList, demoConsultOrders());
        fixture.answerPlain("POST", "/manager/inquiry/allDoctor", Json::array());
        // The orders' pictures, so that none of them fails to load.
        for (const char* path : {"/qr-1.png", "/slip-1.png", "/doc-a.png", "/doc-b.png"})
            fixture.backend().answer("GET", QString::fromLatin1(path),
                                     pngAnswer(labelledPicture({40, 40}, Qt::gray)));
        ui.open();
    }

    void cleanup() { ui.close(); }

    // The question page shows the struck-through question; the result is
    // written in its sheet, focused on opening, and closes the dialog.
    void theQuestionPageAndTheResultDialog() {
        showOrderPage();
        ui.settle();
        saveScreenshot(*ui.window(), "order-inquiry-list.png");

        InquiryOrderInfoViewModel* details = nullptr;  // step 5, its fee paid
        openOrder("i-7", details);
        QVERIFY(details);
        QCOMPARE(details->pageCount(), 5);
        details->setCurrentPage(3);
        waitForPage(ui, *details);
        QTRY_VERIFY(textOnScreen(QStringLiteral("问诊提问:用户未接受问题内容")));
        QQuickItem* struck = textOnScreen(QStringLiteral("2024-05-01 09:00:00 哪里不舒服？"));
        QVERIFY(struck);
        QVERIFY(struck->property("font").value<QFont>().strikeOut());
        QVERIFY(!textOnScreen(QStringLiteral("2024-05-01 10:00:00 最近血压多少？"))
                     ->property("font")
                     .value<QFont>()
                     .strikeOut());
        ui.settle();
        saveScreenshot(*ui.window(), "order-inquiry-question-page.png");

        details->nextPage();
        waitForPage(ui, *details);
        QTRY_VERIFY(ui.onScreen("writeResultButton"));
        QSignalSpy asked(details, &OrderDetailsViewModel::consultTextRequested);
        clickItem(ui.onScreen("writeResultButton"));
        QTRY_COMPARE(asked.size(), 1);
        QTRY_VERIFY(ui.popup("addConsultResultDialog") &&
                    ui.popup("addConsultResultDialog")->property("opened").toBool());
        QTRY_VERIFY(ui.item("fieldAreaEditor") && ui.item("fieldAreaEditor")->hasActiveFocus());

        // Empty: the field says so and nothing is sent.
        clickItem(ui.item("fabButton"));
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("请输入问诊结果")));
        QVERIFY(fixture.staysQuiet());
        // Back into the field, as a user clicks there after the refusal.
        clickItem(ui.item("fieldAreaEditor"));
        QTRY_VERIFY(ui.item("fieldAreaEditor")->hasActiveFocus());
        // Chinese text arrives as an input method's commit, as a user's IME sends it.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("按时服药，两周后复查血压。"));
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &typed);
        QTRY_COMPARE(asked.value(0).value(0).value<ConsultTextViewModel*>()->content()->text(),
                     QStringLiteral("按时服药，两周后复查血压。"));
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("13/1000")));
        // The label floats back onto the border once the editor has the
        // keyboard again; until it stands there it lies over the text.
        QQuickItem* label = findItem(ui.item("consultTextField"), QStringLiteral("fieldLabel"));
        QVERIFY(label);
        QTRY_COMPARE(label->scale(), 0.75);
        QTRY_COMPARE(label->y(), -label->height() * 0.75 / 2);
        ui.settle();
        saveScreenshot(*ui.window(), "order-inquiry-result-dialog.png");

        fixture.answerPlain("PUT", "/manager/inquiry/consultationResult", nullptr,
                            "问诊结果已提交");
        clickItem(ui.item("fabButton"));
        QTRY_VERIFY(details->isClosed());
        QCOMPARE(ConsoleFixture::bodyOf(
                     fixture.requests("PUT", "/manager/inquiry/consultationResult").value(0)),
                 QStringLiteral(R"({"content":"按时服药，两周后复查血压。","flowId":"i-7"})"));
        QTRY_COMPARE(fixture.requestCount("GET", kInquiryList), 2);
    }

    // A question or result sheet with typed text asks before it drops it:
    // "取消" keeps the sheet and the text, "放弃" closes it, sending nothing.
    void aTypedTextIsNotDroppedWithoutAsking_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("question, Escape") << "i-4" << 3 << "writeQuestionButton"
                                          << "addConsultDialog" << true;
        QTest::newRow("question, a click outside") << "i-4" << 3 << "writeQuestionButton"
                                                   << "addConsultDialog" << false;
        QTest::newRow("result, Escape") << "i-7" << 4 << "writeResultButton"
                                        << "addConsultResultDialog" << true;
        QTest::newRow("result, a click outside") << "i-7" << 4 << "writeResultButton"
                                                 << "addConsultResultDialog" << false;
    }
    void aTypedTextIsNotDroppedWithoutAsking() {
        QFETCH(QString, order);
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, sheetName);
        QFETCH(bool, byEscape);
        showOrderPage();
        InquiryOrderInfoViewModel* details = nullptr;
        openOrder(order, details);
        QVERIFY(details);
        details->setCurrentPage(page);
        waitForPage(ui, *details);
        QTRY_VERIFY(ui.onScreen(qPrintable(button)));
        QSignalSpy asked(details, &OrderDetailsViewModel::consultTextRequested);
        clickItem(ui.onScreen(qPrintable(button)));
        QTRY_COMPARE(asked.size(), 1);
        QObject* sheet = ui.popup(qPrintable(sheetName));
        QTRY_VERIFY(sheet && sheet->property("opened").toBool());
        QTRY_VERIFY(ui.item("fieldAreaEditor") && ui.item("fieldAreaEditor")->hasActiveFocus());
        FormField* content = asked.value(0).value(0).value<ConsultTextViewModel*>()->content();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("两周后复查"));
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &typed);
        const QString text = content->text();
        QVERIFY(text.contains(QStringLiteral("两周后复查")));
        const int requests = fixture.backend().requestCount();

        dismissAskingFirst(
            sheet,
            [&] {
                if (byEscape)
                    QTest::keyClick(ui.window(), Qt::Key_Escape);
                else
                    QTest::mouseClick(ui.window(), Qt::LeftButton, {}, QPoint(8, 8));
            },
            [&] {
                return content->text() == text &&
                       ui.item("fieldAreaEditor")->property("text").toString() == text;
            });
        QVERIFY(!details->isClosed());
        QCOMPARE(fixture.backend().requestCount(), requests);
    }

    void theConsultationOrders() {
        showOrderPage();
        clickItem(ui.item("orderTab2"));
        QTRY_VERIFY(viewModel_->consultOrders());
        QTRY_COMPARE(viewModel_->consultOrders()->rows()->count(), 3);
        QTRY_VERIFY(textOnScreen(QStringLiteral("于2024-06-30到期 (剩余12天)")));
        QVERIFY(textOnScreen(QStringLiteral("已过期")));
        QVERIFY(textOnScreen(QStringLiteral("未生效或已失效")));
        ui.settle();
        saveScreenshot(*ui.window(), "order-consult-list.png");
        QQuickItem* copy = ui.onScreen("copyConsultOrderNumber");
        QVERIFY(copy);
        // Whichever card's button was found, its own purchase's number is copied.
        QQuickItem* card = copy;
        while (card && card->objectName() != QLatin1String("consultPurchaseCard"))
            card = card->parentItem();
        QVERIFY(card);
        const QString shown = card->property("modelData").toMap().value("orderNumber").toString();
        QVERIFY2(
            QStringList({"CO202406010001", "CO202406050002", "CO202404010003"}).contains(shown),
            qPrintable(shown));
        clickItem(copy);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), shown);
    }
};

AGENT_TEST_MAIN(InquiryOrderQmlTest, Gui)
#include "inquiry_order_qml_test.moc"
