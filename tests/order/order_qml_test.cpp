// The order page in a real window against the HTTPS fake back end, driven
// with mouse and keys: the list, the detail dialog paged by drag, keys and
// buttons, the inquiry period sheet and the express-number dialog. Any QML
// warning fails. With AGENT_SCREENSHOT_DIR set, the main states are saved.
#include <QtQml/qqmlextensionplugin.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "app/application_window.h"
#include "app/verified_network_access.h"
#include "console_fixture.h"
#include "core/page_url.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_info_view_model.h"
#include "order/order_manager_view_model.h"
#include "order_samples.h"
#include "quick_test_helpers.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;
using order_samples::Json;

namespace {

constexpr int kPictureTimeoutMs = 20000;
const QString kAgentList = QStringLiteral("/manager/order/agent/");

QByteArray png(int width, int height, const QColor& colour, const QString& label) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Orders at every step and in every state, as the list shows them.
Json demoOrders() {
    Json list = Json::array();
    const char* names[] = {"张秀兰", "李建国", "王芳", "赵磊", "陈静", "刘洋", "周婷", "吴强"};
    for (int i = 0; i < 8; ++i) {
        Json order = order_samples::agentOrder("o-" + std::to_string(i + 1), i == 0 ? 7 : i, i == 0 ? 1 : 0);
        order["patientName"] = names[i];
        order["basicOrderInfo"]["patientName"] = names[i];
        if (i == 3) order["userName"] = "";
        list.push_back(order);
    }
    for (int state = 2; state <= 4; ++state) {
        Json order = order_samples::agentOrder("e-" + std::to_string(state), state + 1, state);
        order["patientName"] = "孙丽";
        list.push_back(order);
    }
    return list;
}

}  // namespace

class OrderQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<OrderManagerViewModel> viewModel_;
    std::unique_ptr<QObject> page_;
    std::unique_ptr<WarningCapture> warnings_;

    QQuickItem* page() const { return qobject_cast<QQuickItem*>(page_.get()); }
    QQuickItem* item(const char* name) const {
        QQuickItem* found = findItem(window_->contentItem(), QLatin1String(name));
        if (!found) found = findItem(page_.get(), QLatin1String(name));
        return found;
    }
    // Popups are no items: found as objects.
    QObject* popup(const char* name) const { return findNamed(window_->contentItem(), QLatin1String(name)); }
    AgentOrderViewModel& agentOrders() const { return *viewModel_->agentOrders(); }

    void showOrderPage() {
        viewModel_ = std::make_unique<OrderManagerViewModel>();
        QQmlComponent component(engine_.get(), pageUrl("order/OrderManagerFragment.qml"));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        page_.reset(component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel_.get())}}));
        QVERIFY2(page(), qPrintable(component.errorString()));
        page()->setParentItem(window_->contentItem());
        page()->setSize(window_->size());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTRY_COMPARE(agentOrders().rows()->count(), 11);
    }

    // Clicks the row of the order and waits for its dialog.
    void openOrder(const QString& id, AgentOrderInfoViewModel*& details) {
        QQuickItem* list = item("agentOrderList");
        QVERIFY(list);
        const int row = agentOrders().rows()->indexOf(id);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        QQuickItem* contentItem = list->property("contentItem").value<QQuickItem*>();
        QQuickItem* rowItem = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem* child : contentItem->childItems())
                if (child->property("orderId").toString() == id) rowItem = child;
            return rowItem != nullptr;
        }());
        clickItem(rowItem);
        QTRY_VERIFY(item("orderPages") && shownOnScreen(item("orderPages")));
        details = agentOrders().openDetailsPage();
    }

    // The visible item of that name lying wholly inside the window (the
    // pages beside the current one hold items of the same names), or null.
    QQuickItem* onScreen(const char* name) const {
        QList<QQuickItem*> pending{window_->contentItem()};
        const QRectF windowRect(QPointF(0, 0), window_->size());
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeLast();
            if (next->objectName() == QLatin1String(name) && shownOnScreen(next) &&
                windowRect.contains(next->mapRectToScene(next->boundingRect())))
                return next;
            pending.append(next->childItems());
        }
        return nullptr;
    }

    // Until the pages stand still on the current one.
    void waitForPage(const AgentOrderInfoViewModel& details) {
        QQuickItem* pages = item("orderPages");
        QTRY_COMPARE(pages->property("contentX").toReal(), details.currentPage() * pages->width());
    }

    void settle() {
        QSignalSpy frames(window_.get(), &QQuickWindow::frameSwapped);
        window_->update();
        QTRY_VERIFY(frames.count() > 0);
    }

    void waitForPictures(int count) {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int ready = 0;
                QList<QQuickItem*> pending{window_->contentItem()};
                while (!pending.isEmpty()) {
                    QQuickItem* next = pending.takeLast();
                    if (next->objectName() == QLatin1String("entryImage") && next->isVisible())
                        ready += next->property("status").toInt() == 1;
                    pending.append(next->childItems());
                }
                return ready >= count;
            }(),
            kPictureTimeoutMs);
    }

  private slots:
    void initTestCase() {
        setUpLookAndLanguage(*QCoreApplication::instance());
        fixture.setUp();
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        installVerifiedNetworkAccess(*engine_);
        // Agency orders have remote service in these tests.
        Resp remote;
        remote.success = true;
        remote.result = Json(true);
        takeAgentRemoteAnswer(remote);
    }
    void cleanupTestCase() {
        engine_.reset();
        fixture.tearDown();
    }

    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-o"));
        fixture.answerPlain("GET", kAgentList, demoOrders());
        fixture.answerPlain("GET", "/manager/order/inquiry/", Json::array());
        const struct {
            const char* path;
            int width;
            int height;
            const char* colour;
            const char* label;
        } pictures[] = {{"/qr-1.png", 300, 300, "#212121", "QR"},
                        {"/slip-1.png", 360, 200, "#1E88E5", "挂号凭条"},
                        {"/doc-a.png", 240, 320, "#43A047", "资料一"},
                        {"/doc-b.png", 240, 320, "#8E24AA", "资料二"}};
        for (const auto& picture : pictures) {
            Answer answer;
            answer.body = png(picture.width, picture.height, QColor(picture.colour), QString::fromUtf8(picture.label));
            answer.contentType = "image/png";
            fixture.backend().answer("GET", picture.path, answer);
        }
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(1280, 800);
        warnings_ = std::make_unique<WarningCapture>();
    }

    void cleanup() {
        if (!QTest::currentTestFailed())
            QVERIFY2(warnings_->messages().isEmpty(), qPrintable(warnings_->messages().join('\n')));
        warnings_.reset();
        page_.reset();
        viewModel_.reset();
        window_.reset();
    }

    void theListAndItsTabs() {
        showOrderPage();
        QVERIFY(shownOnScreen(item("agentOrderTitle")));
        QTRY_VERIFY(!shownOnScreen(item("listProgress")));
        settle();
        saveScreenshot(*window_, "order-list.png");

        // Another tab discards this one and loads its own list.
        clickItem(item("orderTab1"));
        QTRY_VERIFY(!viewModel_->agentOrders());
        QTRY_VERIFY(item("inquiryOrderTitle") && shownOnScreen(item("inquiryOrderTitle")));
        QTRY_COMPARE(fixture.requestCount("GET", "/manager/order/inquiry/"), 1);
        clickItem(item("orderTab0"));
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
        QTRY_COMPARE(agentOrders().rows()->count(), 11);
    }

    // However narrow the list, no badge lies over the row's cells or outside
    // the row: a row too narrow for them beside its cells puts them below.
    void badgesStayClearOfTheCells_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("wide") << 1280 << false;
        QTest::newRow("as in a small window") << 560 << true;
    }
    void badgesStayClearOfTheCells() {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        window_->resize(width, 800);
        showOrderPage();
        QTRY_VERIFY(!shownOnScreen(item("listProgress")));
        settle();
        QQuickItem* contentItem = item("agentOrderList")->property("contentItem").value<QQuickItem*>();
        int badges = 0;
        bool wrapped = false;
        for (QQuickItem* row : contentItem->childItems()) {
            if (!row->property("orderId").isValid() || !row->isVisible()) continue;
            const QRectF rowRect = row->mapRectToScene(row->boundingRect());
            const QRectF cells(rowRect.topLeft(), QSizeF(116 + 116 + 96, 40));
            wrapped = wrapped || row->height() > 40;
            QList<QQuickItem*> pending = row->childItems();
            while (!pending.isEmpty()) {
                QQuickItem* next = pending.takeLast();
                pending.append(next->childItems());
                const QString name = next->objectName();
                if ((name != QLatin1String("stateBadge") && name != QLatin1String("serviceBadge")) ||
                    !next->isVisible())
                    continue;
                const QRectF badge = next->mapRectToScene(next->boundingRect());
                const QByteArray where = row->property("orderId").toString().toUtf8() + " " +
                                         next->property("text").toString().toUtf8();
                QVERIFY2(!badge.intersects(cells), where.constData());
                QVERIFY2(rowRect.contains(badge), where.constData());
                ++badges;
            }
        }
        QVERIFY(badges > 20);
        QCOMPARE(wrapped, wraps);
        if (wraps) saveScreenshot(*window_, "order-list-narrow.png");
    }

    // The dialog pages turn with keys, buttons and a mouse drag; a click
    // outside dismisses it without a reload.
    void pagingThroughAnOrder() {
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;
        openOrder("o-1", details);
        QVERIFY(details);
        QCOMPARE(details->pageCount(), 7);
        waitForPictures(0);
        settle();
        saveScreenshot(*window_, "order-detail-basic.png");

        QTest::keyClick(window_.get(), Qt::Key_Right);
        QTRY_COMPARE(details->currentPage(), 1);
        waitForPictures(1);  // the QR code; the slip is left out with an added registration
        waitForPage(*details);
        settle();
        saveScreenshot(*window_, "order-detail-registration.png");

        QTest::keyClick(window_.get(), Qt::Key_PageDown);
        QTRY_COMPARE(details->currentPage(), 2);
        clickItem(onScreen("nextPageButton"));
        QTRY_COMPARE(details->currentPage(), 3);
        clickItem(onScreen("nextPageButton"));
        QTRY_COMPARE(details->currentPage(), 4);
        waitForPage(*details);
        settle();
        saveScreenshot(*window_, "order-detail-inquiry-period.png");
        QTest::keyClick(window_.get(), Qt::Key_PageUp);
        QTRY_COMPARE(details->currentPage(), 3);
        clickItem(onScreen("previousPageButton"));
        QTRY_COMPARE(details->currentPage(), 2);

        // A drag to the left shows the next page.
        waitForPage(*details);
        QQuickItem* pages = item("orderPages");
        const QPoint middle = pages->mapToScene(QPointF(pages->width() / 2, pages->height() / 2)).toPoint();
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, middle);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window_.get(), middle - QPoint(step * 40, 0), 10);
        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, middle - QPoint(400, 0), 10);
        QTRY_COMPARE(details->currentPage(), 3);

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(details->isClosed());
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("GET", kAgentList), 1);
    }

    void theInquiryPeriodSheet() {
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;  // step 4, documents not by post
        openOrder("o-5", details);
        QVERIFY(details);
        QSignalSpy asked(details, &AgentOrderInfoViewModel::inquiryDurationRequested);
        details->setCurrentPage(details->pageCount() - 1);
        waitForPage(*details);
        QTRY_VERIFY(onScreen("addInquiryDurationButton"));
        clickItem(onScreen("addInquiryDurationButton"));
        QTRY_COMPARE(asked.size(), 1);
        QTRY_VERIFY(popup("inquiryDurationSheet") && popup("inquiryDurationSheet")->property("opened").toBool());

        // "提交" without a period alerts and sends nothing.
        clickItem(item("durationSubmit"));
        QTRY_VERIFY(popup("durationAlert")->property("opened").toBool());
        QCOMPARE(item("durationAlertText")->property("text").toString(), QStringLiteral("请正确填写问诊时间"));
        clickItem(findItem(popup("durationAlert"), "durationAlertOk"));
        QTRY_VERIFY(!popup("durationAlert")->property("visible").toBool());

        // The start entry opens the date picker.
        clickItem(item("durationStartEntry"));
        QTRY_VERIFY(popup("durationDayPicker")->property("opened").toBool());
        clickItem(findItem(popup("durationDayPicker"), "pickerCancel"));
        QTRY_VERIFY(!popup("durationDayPicker")->property("visible").toBool());
        auto* sheet = asked.value(0).value(0).value<InquiryDurationAddonViewModel*>();
        sheet->pickStartDay(QDate::currentDate().toString("yyyy-MM-dd"));
        sheet->pickStartTime(0, 0);
        sheet->pickEndDay(QDate::currentDate().toString("yyyy-MM-dd"));
        sheet->pickEndTime(0, 45);
        QTRY_COMPARE(item("durationEndText")->property("text").toString(),
                     QDate::currentDate().toString("yyyy-MM-dd") + " 00:45");
        settle();
        saveScreenshot(*window_, "order-inquiry-period-sheet.png");

        fixture.answerPlain("PUT", "/manager/inquiryDuration/o-5/agent/duration", nullptr, "问诊时长已添加");
        clickItem(item("durationSubmit"));
        QTRY_VERIFY(details->isClosed());
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
        QTRY_VERIFY(!item("orderPages"));
    }

    void theExpressNumberDialog() {
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;  // step 6, to be returned
        openOrder("o-7", details);
        QVERIFY(details);
        details->setCurrentPage(details->pageCount() - 1);
        waitForPage(*details);
        QTRY_VERIFY(onScreen("addExpressNumberButton"));
        clickItem(onScreen("addExpressNumberButton"));
        QTRY_VERIFY(popup("trackBackDialog") && popup("trackBackDialog")->property("opened").toBool());

        // Empty: the field says so and nothing is sent.
        clickItem(item("trackBackSubmit"));
        QTRY_VERIFY(showsText(window_.get(), QStringLiteral("请输入需寄回的快递单号")));
        QVERIFY(fixture.staysQuiet());
        typeInto(item("expressNumberField"), "SF1234567");
        settle();
        saveScreenshot(*window_, "order-express-number-dialog.png");

        fixture.answerPlain("POST", "/manager/agent/trackedBack/o-7", nullptr, "快递单号已添加");
        clickItem(item("trackBackSubmit"));
        QTRY_VERIFY(details->isClosed());
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", "/manager/agent/trackedBack/o-7").value(0)),
                 QStringLiteral(R"({"expressNumber":"SF1234567"})"));
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
    }
};

AGENT_TEST_MAIN(OrderQmlTest, Gui)
#include "order_qml_test.moc"
