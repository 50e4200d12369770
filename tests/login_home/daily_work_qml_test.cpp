// What a member of staff does all day, in a window against the fake back
// end: Enter submits a form, the first field has the keyboard, unsaved edits
// are not lost without asking, and the dashboard's waiting orders open from
// the keyboard. Any QML warning fails.
#include <QtQml/qqmlextensionplugin.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/application_window.h"
#include "console_fixture.h"
#include "core/page_url.h"
#include "home/dashboard_view_model.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "order/agent_order_view_model.h"
#include "page_window.h"
#include "picture_answer.h"
#include "quick_test_helpers.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

HospitalResponseEntity storedHospital() {
    HospitalResponseEntity hospital;
    hospital.id = QStringLiteral("h-1");
    hospital.name = QStringLiteral("仁和医院");
    hospital.areaName = QStringLiteral("主院区");
    hospital.address = QStringLiteral("中山大道1号");
    hospital.introduction = QStringLiteral("三级甲等综合医院");
    hospital.cover = QStringLiteral("covers/1.png");
    return hospital;
}

// A time as the back end writes it, `hours` before now.
std::string hoursAgo(int hours) {
    return QDateTime::currentDateTime()
        .addSecs(-3600 * hours)
        .toString("yyyy-MM-dd HH:mm:ss")
        .toStdString();
}

}  // namespace

class DailyWorkQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture_;
    PageWindow ui;
    QList<HospitalFormValues> submitted_;

    // Looked up on the page only.
    QQuickItem* item(const char* name) const { return findItem(ui.page(), QLatin1String(name)); }

    // Keys go to the page at once, as in the console's window.
    void show(const char* source, QObject* viewModel) {
        ui.show(source, viewModel);
        ui.activate();
    }

    // The hospital form of the stored hospital, opened as the details page
    // opens it: pushed onto the navigator, shown in the window.
    CreateOrEditHospitalViewModel* openHospitalForm() {
        auto* form = new CreateOrEditHospitalViewModel(
            storedHospital(),
            [this](const HospitalFormValues& values) {
                submitted_.append(values);
                Resp refused;  // answered, so the form stays open
                refused.message = QStringLiteral("稍后再试");
                return Pending<Resp>::resolved(refused);
            },
            {}, nullptr);
        openFormPage(pageUrl("hospital/CreateOrEditHospital.qml"), form);
        show("hospital/CreateOrEditHospital.qml", form);
        // As the window's stack does: the form goes with its page.
        fixture_.navigator().pageShown(form, ui.page());
        return form;
    }

  private slots:
    void initTestCase() {
        setUpLookAndLanguage(*QCoreApplication::instance());
        fixture_.setUp();
    }
    void cleanupTestCase() { fixture_.tearDown(); }
    void init() {
        fixture_.reset();
        fixture_.signIn();
        fixture_.pushFirstPage();
        // An engine per test: its AppNavigator singleton is the navigator
        // mounted when first used, and every reset mounts a new one.
        ui.makeEngine(true);
        fixture_.backend().answer("GET", "/covers/1.png",
                                  pngAnswer(labelledPicture({120, 120}, QColor("#1E88E5"))));
        submitted_.clear();
        ui.open();
    }
    void cleanup() {
        ui.close();
        ui.dropEngine();
    }

    // The form opens with the keyboard in its first field; Enter there
    // submits what was typed, as the check button does.
    void enterSubmitsAndTheFirstFieldHasTheKeyboard() {
        openHospitalForm();
        QQuickItem* name = item("nameField");
        QVERIFY(name);
        QTRY_VERIFY(name->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_End);
        QTest::keyClick(ui.window(), Qt::Key_2);
        QTest::keyClick(ui.window(), Qt::Key_Return);
        QTRY_COMPARE(submitted_.size(), 1);
        QCOMPARE(submitted_.first().name, QStringLiteral("仁和医院2"));
        QCOMPARE(submitted_.first().id, std::optional<QString>(QStringLiteral("h-1")));
        // The introduction is several lines: Enter there is a line break.
        QQuickItem* introduction = item("introductionField");
        QVERIFY(introduction->property("multiline").toBool());
        QCOMPARE(introduction->property("maximumLength").toInt(), 2000);
    }

    // Tab follows the form as it is laid out: from the address into the
    // introduction's editor, where typed text lands (no stop in between);
    // Tab leaves the introduction again, Ctrl+Tab types a tab into it.
    void tabWalksTheHospitalFormWithoutAStopInBetween() {
        openHospitalForm();
        QQuickItem* address = findItem(item("addressField"), "fieldEditor");
        QQuickItem* introduction = findItem(item("introductionField"), "fieldAreaEditor");
        QVERIFY(address && introduction);
        address->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window(), Qt::Key_Tab);
        QCOMPARE(ui.window()->activeFocusItem(), introduction);
        QTest::keyClick(ui.window(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(ui.window(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(ui.window(), Qt::Key_X);
        QCOMPARE(introduction->property("text").toString(), QStringLiteral("三级甲等综合医院\tx"));
        QCOMPARE(ui.window()->activeFocusItem(), introduction);
        QTest::keyClick(ui.window(), Qt::Key_Tab);
        QVERIFY(ui.window()->activeFocusItem() != introduction);
        QCOMPARE(introduction->property("text").toString(), QStringLiteral("三级甲等综合医院\tx"));
        QTest::keyClick(ui.window(), Qt::Key_Backtab);
        QCOMPARE(ui.window()->activeFocusItem(), introduction);
    }

    // Leaving with edits asks first: "取消" stays, "放弃" leaves; without
    // edits the back action leaves at once.
    void unsavedEditsAskBeforeLeaving() {
        CreateOrEditHospitalViewModel* form = openHospitalForm();
        const int depth = fixture_.navigator().depth();
        QVERIFY(!form->dirty());
        QTRY_VERIFY(item("nameField")->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_X);
        QTRY_VERIFY(form->dirty());

        clickItem(item("backButton"));
        QObject* dialog = findNamed(ui.page(), "discardChangesDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("放弃未保存的修改？"));
        clickItem(findItem(dialog, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(fixture_.navigator().depth(), depth);

        clickItem(item("backButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        clickItem(findItem(dialog, "confirmButton"));
        QTRY_COMPARE(fixture_.navigator().depth(), depth - 1);
        QVERIFY(submitted_.isEmpty());
    }

    void anUnchangedFormLeavesAtOnce() {
        openHospitalForm();
        const int depth = fixture_.navigator().depth();
        // Shown and laid out: its first field has the keyboard.
        QTRY_VERIFY(item("nameField")->hasActiveFocus());
        clickItem(item("backButton"));
        QTRY_COMPARE(fixture_.navigator().depth(), depth - 1);
        QVERIFY(!findNamed(ui.page(), "discardChangesDialog")->property("visible").toBool());
    }

    // A card opens its page by a click, by the keyboard (a Tab stop that
    // Enter presses) and through the accessibility interface, where it is
    // named by its label and count.
    void aCardOpensItsPage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "key";
        QTest::newRow("accessibility") << "accessibility";
    }

    void aCardOpensItsPage() {
        QFETCH(QString, how);
        fixture_.answerPlain("GET", "/manager/order/inquiry/", Json::array());
        fixture_.answerPlain("GET", "/manager/order/consult/", Json::array());
        DashboardViewModel dashboard;
        show("home/HomeFragment.qml", &dashboard);
        QQuickItem* card = item("dashboardTile_consultOrders");
        QVERIFY(card);
        QTRY_COMPARE(findItem(card, "tileValue")->property("text").toString(), QStringLiteral("0"));
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(card);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("咨询服务订单 0"));

        QSignalSpy opened(&dashboard, &DashboardViewModel::pageRequested);
        if (how == QLatin1String("click")) {
            clickItem(card);
        } else if (how == QLatin1String("key")) {
            card->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(ui.window(), Qt::Key_Return);
        } else {
            spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toInt(), 3);
        QCOMPARE(opened.first().at(1).toInt(), 2);
    }

    // The waiting orders are rows the keyboard reaches: arrows move, Enter opens.
    void aWaitingOrderOpensFromTheKeyboard() {
        fixture_.answerPlain(
            "GET", "/manager/order/agent/",
            Json::array({{{"id", "a-1"},
                          {"userName", "用户1001"},
                          {"patientName", "张三"},
                          {"step", 4},
                          {"state", 0},
                          {"basicOrderInfo", {{"orderDate", hoursAgo(50)}}}},
                         {{"id", "a-2"},
                          {"userName", "用户1002"},
                          {"patientName", "李四"},
                          {"step", 6},
                          {"state", 0},
                          {"duration", {{"orderDate", hoursAgo(3)}}},
                          {"trackBack", {{"trackBack", 1}, {"expressNumber", ""}}}}}));
        fixture_.answerPlain("GET", "/manager/order/inquiry/", Json::array());
        fixture_.answerPlain("GET", "/manager/order/consult/", Json::array());
        DashboardViewModel dashboard;
        AgentOrderViewModel agentOrders;
        QTRY_VERIFY(dashboard.waitingKnown());
        show("home/HomeFragment.qml", &dashboard);
        QSignalSpy opened(&dashboard, &DashboardViewModel::orderRequested);
        QQuickItem* list = item("dashboardWaiting");
        QTRY_COMPARE(list->property("count").toInt(), 2);
        list->forceActiveFocus();
        QTest::keyClick(ui.window(), Qt::Key_Down);
        QTest::keyClick(ui.window(), Qt::Key_Down);
        QTest::keyClick(ui.window(), Qt::Key_Return);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(1).toString(), QStringLiteral("a-2"));
        saveScreenshot(*ui.window(), "dashboard-1280x800.png");
        ui.window()->resize(800, 600);
        ui.page()->setSize(ui.window()->size());
        QTRY_COMPARE(list->property("count").toInt(), 2);
        saveScreenshot(*ui.window(), "dashboard-800x600.png");
    }
};

AGENT_TEST_MAIN(DailyWorkQmlTest, Gui)
#include "daily_work_qml_test.moc"
