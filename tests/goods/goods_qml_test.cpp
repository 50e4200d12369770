// The catalogue pages in a real window against the HTTPS fake back end,
// driven with the mouse. Any QML warning fails. With AGENT_SCREENSHOT_DIR
// set, each page's main state is saved there.
#include <QtQml/qqmlextensionplugin.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/application_window.h"
#include "console_fixture.h"
#include "consult/consult_goods_page_view_model.h"
#include "goods/goods_manager_fragment_view_model.h"
#include "goods/goods_page_view_model.h"
#include "goods_samples.h"
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"
#include "inquiry_duration/inquiry_duration_service_page_view_model.h"
#include "page/data_freshness.h"
#include "page_window.h"
#include "quick_test_helpers.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

// The QML module is a statically linked plugin. This reference makes the linker keep it, and
// without it the engine would not find the module's types.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

const QString kGoods = QStringLiteral("/manager/goods/");

// Two items of each type, the first of each pair on sale, which gives the 8 badges and 4 edit
// buttons counted below. The fee in cents and its text are passed separately and must agree, as
// 15050 and "150.5" do. g-2 is the first item not on sale, and the deletion dialog is expected to
// name it.
Json demoGoods() {
    return Json::array({
        goodsJson("g-1", "门诊陪诊代办", 1, true, 19900, "199"),
        goodsJson("g-2", "检查报告代取", 1, false, 3999, "39.99", 100, 95),
        goodsJson("g-3", "专家号加号", 2, true, 20000, "200", 100, 100),
        goodsJson("g-4", "特需门诊加号", 2, false, 50000, "500"),
        goodsJson("g-5", "远程会诊服务", 3, true, 99900, "999", 90, 80),
        goodsJson("g-6", "影像资料远程解读", 3, false, 15050, "150.5", 100, 95),
        goodsJson("g-7", "图文问诊", 4, true, 1999, "19.99", 100, 90),
        goodsJson("g-8", "视频问诊", 4, false, 8800, "88"),
    });
}

// The last argument is the length in days; the 365 of c-4 is what consultPackages() looks for in
// the window.
Json demoPackages() {
    return Json::array({consultJson("c-1", "单次健康咨询", true, 1),
                        consultJson("c-2", "一周随访咨询", false, 7),
                        consultJson("c-3", "月度健康管家", true, 30),
                        consultJson("c-4", "年度家庭医生", false, 365)});
}

Json demoPlans() {
    return Json::array({
        planJson(1, "起始小时数内免费；之后每满1小时收取每小时费用，不足1小时的部分按所处阶段收费"),
        planJson(2,
                 "自开始问诊起按小时收费：每满1小时收取每小时费用，不足1小时的部分按所处阶段收费"),
        planJson(3, "起始小时数内一次性收取每小时费用；超出部分每20分钟依次累加各阶段费用"),
    });
}

}  // namespace

class GoodsQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    PageWindow ui;

    // The page takes the view model along: it lives until the test ends.
    void adoptAndShow(const char* source, QObject* viewModel) {
        ui.adopt(viewModel);
        ui.show(source, viewModel);
    }

    // The message is read from the item that displays it rather than from the view model, so the
    // QML binding is tested too. The field must contain an item named "fieldError".
    QString errorOf(QQuickItem* field) {
        return findItem(field, "fieldError")->property("text").toString();
    }

    // The first goods tab on screen with its eight rows, and its create
    // sheet opened from the add button (null when it did not open).
    QObject* openCreateSheet() {
        auto* goodsPage = new GoodsPageViewModel(1);
        adoptAndShow("goods/GoodsPage.qml", goodsPage);
        if (!QTest::qWaitFor([&] { return goodsPage->rows()->count() == 8; })) return nullptr;
        clickItem(ui.item("addGoodsButton"));
        QObject* sheet = ui.object("goodsFormSheet");
        const bool opened =
            sheet && QTest::qWaitFor([&] { return sheet->property("opened").toBool(); });
        return opened ? sheet : nullptr;
    }

  private slots:
    void initTestCase() { ui.setUp(fixture, false); }
    void cleanupTestCase() { ui.tearDown(fixture); }

    // The answers for all the pages are registered before the window opens, so a test need only
    // choose which page to show. Goods and plans are answered sealed, packages and services
    // plainly; a page that reads the other form would not get its data.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-q"));
        fixture.pushFirstPage();
        fixture.answerSecured("POST", kGoods, demoGoods());
        fixture.answerPlain("GET", "/manager/consult/goods/all", demoPackages());
        fixture.answerSecured("GET", "/manager/inquiryDuration/plan", demoPlans());
        fixture.answerPlain("GET", "/manager/inquiryDuration/",
                            Json::array({inquiryDurationJson("s-1", "在线问诊时长服务", 2, true, 2,
                                                             "自开始问诊起按小时收费"),
                                         inquiryDurationJson("s-2", "代办陪诊时长服务", 1, false, 1,
                                                             "起始小时数内免费")}));
        ui.open();
    }

    // Qt Test calls this after a failed test as well, so a window left by an early return does not
    // stay open into the next one.
    void cleanup() { ui.close(); }

    // The tab on screen is the goods page that counts as shown: a change
    // made elsewhere reloads it at once, and the others when shown again.
    void onlyTheTabOnScreenIsShown() {
        auto* manager = new GoodsManagerFragmentViewModel;
        adoptAndShow("goods/GoodsManagerFragment.qml", manager);
        GoodsPageViewModel& all = *manager->existingPage(0);
        QTRY_VERIFY(all.shown());
        manager->setCurrentIndex(2);
        QTRY_VERIFY(manager->existingPage(2) && manager->existingPage(2)->shown());
        QTRY_VERIFY(manager->existingPage(2)->rows()->count() > 0);  // its first list is in
        QTRY_VERIFY(!all.shown());
        const int listed = fixture.requestCount("POST", kGoods);
        DataFreshness::instance().markChanged(DataKind::AgentGoods);
        QVERIFY(all.stale());
        QVERIFY(fixture.staysQuiet());  // the shown tab shows other goods
        manager->setCurrentIndex(0);
        QTRY_COMPARE(fixture.requestCount("POST", kGoods), listed + 1);
        QVERIFY(!all.stale());
    }

    // "全部": badges on every row, no add button; switches only on the
    // items on sale, edit and delete on the others. A kind tab: the add
    // button, no badges.
    void goodsManagerAllTab() {
        auto* manager = new GoodsManagerFragmentViewModel;
        adoptAndShow("goods/GoodsManagerFragment.qml", manager);
        GoodsPageViewModel& all = *manager->existingPage(0);
        QTRY_COMPARE(all.rows()->count(), 8);
        QQuickItem* list = ui.item("goodsList");
        QVERIFY(shownOnScreen(list));
        QQuickItem* rows = list->property("contentItem").value<QQuickItem*>();
        QTRY_VERIFY(rows->childItems().size() >= 8);
        int badges = 0;
        int editButtons = 0;
        for (QQuickItem* row : rows->childItems()) {
            if (QQuickItem* badge = findItem(row, "kindBadge"); badge && shownOnScreen(badge))
                ++badges;
            if (QQuickItem* edit = findItem(row, "editButton"); edit && shownOnScreen(edit))
                ++editButtons;
        }
        QCOMPARE(badges, 8);
        QCOMPARE(editButtons, 4);
        QVERIFY(!shownOnScreen(ui.item("addGoodsButton")));
        ui.settle();
        saveScreenshot(*ui.window(), "goods-all.png");

        // Deleting asks "是否删除…服务？"; "取消" sends nothing.
        QQuickItem* deleteButton = nullptr;
        for (QQuickItem* row : rows->childItems())
            if (QQuickItem* b = findItem(row, "deleteButton");
                b && shownOnScreen(b) && !deleteButton)
                deleteButton = b;
        clickItem(deleteButton);
        QObject* dialog = findNamed(ui.page(), "deleteGoodsDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("正在删除服务"));
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("是否删除检查报告代取服务？"));
        clickItem(findItem(dialog, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        clickItem(ui.item("goodsTabsButton2"));
        QTRY_COMPARE(manager->currentIndex(), 2);
        QTRY_VERIFY(manager->existingPage(2) && manager->existingPage(2)->rows()->count() == 8);
        QQuickItem* add = findItem(findItem(ui.page(), "goodsTab2"), "addGoodsButton");
        QTRY_VERIFY(shownOnScreen(add));
        QCOMPARE(add->property("tooltip").toString(), QStringLiteral("添加加号服务"));
    }

    // The create sheet submitted untouched: the fee and both discounts show
    // their messages and nothing is sent.
    void goodsFormWithErrors() {
        QObject* sheet = openCreateSheet();
        QVERIFY(sheet);
        QQuickItem* submit = findItem(sheet, "goodsSubmitButton");
        QTRY_VERIFY(submit && shownOnScreen(submit));
        QCOMPARE(findItem(sheet, "formTitle")->property("text").toString(),
                 QStringLiteral("新建代办服务"));
        clickItem(submit);
        QCOMPARE(errorOf(findItem(sheet, "goodsNameField")), QStringLiteral("请输入服务名称"));
        QCOMPARE(errorOf(findItem(sheet, "goodsFeeField")),
                 QStringLiteral("请输入正确的服务费用。如：200，199.98等"));
        QCOMPARE(errorOf(findItem(sheet, "discountField")),
                 QStringLiteral("请输入正确的服务折扣。[1,100]"));
        QCOMPARE(errorOf(findItem(sheet, "secondaryDiscountField")),
                 QStringLiteral("请输入正确的服务折扣。[1~100]"));
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("PUT", kGoods), 0);
        ui.settle();
        saveScreenshot(*ui.window(), "goods-form-errors.png");
    }

    // A fee field starts at "0.0": focus, by Tab or by the mouse, selects it
    // so that typing replaces it, and an amount finer than cents says what
    // will be saved.
    void feeFieldSelectsOnFocusAndSaysWhatItSaves() {
        QObject* sheet = openCreateSheet();
        QVERIFY(sheet);
        QQuickItem* feeField = findItem(sheet, "goodsFeeField");
        QQuickItem* feeEditor = findItem(feeField, "fieldEditor");
        QQuickItem* note = findItem(feeField, "fieldNote");
        QTRY_VERIFY(shownOnScreen(feeEditor));
        QCOMPARE(feeEditor->property("text").toString(), QStringLiteral("0.0"));

        typeInto(findItem(sheet, "goodsNameField"), "Escort");
        QTest::keyClick(ui.window(), Qt::Key_Tab);
        QTRY_VERIFY(feeEditor->hasActiveFocus());
        QCOMPARE(feeEditor->property("selectedText").toString(), QStringLiteral("0.0"));
        QTest::keyClick(ui.window(), '8');
        QTest::keyClick(ui.window(), '0');
        QCOMPARE(feeField->property("text").toString(), QStringLiteral("80"));
        QVERIFY(!note->isVisible());

        // Away and back by the mouse: the typed amount is selected again.
        clickItem(findItem(findItem(sheet, "goodsNameField"), "fieldEditor"));
        typeInto(feeField, "0.0199");
        QCOMPARE(feeField->property("text").toString(), QStringLiteral("0.0199"));
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(), QStringLiteral("将保存为 ￥0.01"));
        QCOMPARE(feeField->property("accessibleDescription").toString(),
                 QStringLiteral("将保存为 ￥0.01"));
        QVERIFY(fixture.staysQuiet());
    }

    // "导出" asks where in Chinese, with "保存"; a typed absolute path is
    // written where it says.
    void exportWritesATypedAbsolutePath() {
        auto* goodsPage = new GoodsPageViewModel(1);
        adoptAndShow("goods/GoodsPage.qml", goodsPage);
        QTRY_COMPARE(goodsPage->rows()->count(), 8);
        clickItem(ui.item("exportButton"));
        QObject* dialog = ui.object("exportDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem* pathField = findItem(dialog, "exportPathField");
        QCOMPARE(pathField->property("text").toString(),
                 goodsPage->table()->suggestedExportPath(QStringLiteral("服务管理")));
        QVERIFY(showsText(ui.window(), QStringLiteral("导出为 CSV")));
        QVERIFY(showsText(ui.window(), QStringLiteral("保存")));
        for (const char* english : {"File name", "Filter", "Save", "Open"})
            QVERIFY2(!showsText(ui.window(), QString::fromLatin1(english)), english);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("goods.csv"));
        QQuickItem* editor = findItem(pathField, "fieldEditor");
        clickItem(editor);
        QTRY_VERIFY(editor->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : path) QTest::keyClick(ui.window(), character.toLatin1());
        QCOMPARE(pathField->property("text").toString(), path);
        clickItem(findItem(dialog, "exportSaveButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), goodsPage->table()->csv());
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已导出 8 行到 ") + path);
    }

    void consultPackages() {
        auto* packages = new ConsultGoodsPageViewModel;
        adoptAndShow("consult/ConsultGoodsPage.qml", packages);
        QTRY_COMPARE(packages->rows()->count(), 4);
        QQuickItem* add = ui.item("addConsultButton");
        QVERIFY(shownOnScreen(add));
        QCOMPARE(add->property("tooltip").toString(), QStringLiteral("添加咨询服务信息"));
        // The rows are in the model before their delegates are drawn.
        QTRY_VERIFY(
            showsText(ui.window(),
                      QStringLiteral("服务时长：365天 单价：￥199 首次折扣:95% 再次购买折扣:90%")));
        ui.settle();
        saveScreenshot(*ui.window(), "consult-packages.png");

        // The add sheet has square corners, the edit sheet rounded ones.
        clickItem(add);
        QObject* sheet = ui.object("consultFormSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sheet->property("radius").toReal(), 0.0);
        QCOMPARE(findItem(sheet, "formTitle")->property("text").toString(),
                 QStringLiteral("新建咨询服务"));
    }

    void inquiryDurationPages() {
        auto* services = new InquiryDurationServicePageViewModel;
        adoptAndShow("inquiry_duration/InquiryDurationServicePage.qml", services);
        // content() belongs to the first tab and is there from the start, while plans() is null
        // until the second tab is opened, which is why it is tested first below.
        QTRY_COMPARE(services->content()->rows()->count(), 2);
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("问诊服务计价方案")));
        ui.settle();
        saveScreenshot(*ui.window(), "inquiry-duration-services.png");
        clickItem(ui.item("inquiryDurationTabsButton1"));
        QTRY_VERIFY(services->plans() && services->plans()->rows()->count() == 3);
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("方案:2")));
    }

    // The edit form: the saved plan in the selector, the plan sheet asked
    // anew with a check mark on it, the type pills.
    void inquiryDurationFormWithThePlanSheet() {
        const auto service = InquiryDurationServiceRespondEntity::fromJson(inquiryDurationJson(
            "s-1", "在线问诊时长服务", 2, false, 2,
            "自开始问诊起按小时收费：每满1小时收取每小时费用，不足1小时的部分按所处阶段收费"));
        auto* form = new CreateOrEditInquiryDurationServiceViewModel(
            service, [](const InquiryDurationValues&) { return Pending<Resp>::failed("unused"); },
            RespHandler{});
        adoptAndShow("inquiry_duration/CreateOrEditInquiryDurationService.qml", form);
        QVERIFY(shownOnScreen(ui.item("typePill1")));
        clickItem(ui.item("typePill1"));
        QCOMPARE(form->type(), 1);
        clickItem(ui.item("typePill2"));
        QCOMPARE(form->type(), 2);
        // The pills are outlined at their ends only: no line down the middle
        // of the unselected one, whichever it is.
        for (const char* selected : {"typePill1", "typePill2"}) {
            clickItem(ui.item(selected));
            ui.settle();
            const QImage shown = ui.window()->grabWindow();
            const char* other = QByteArray(selected) == "typePill1" ? "typePill2" : "typePill1";
            QQuickItem* pill = ui.item(other);
            const auto colourAt = [&](qreal x) {
                return shown.pixelColor(pill->mapToScene(QPointF(x, 4)).toPoint());
            };
            const QColor inside = colourAt(pill->width() / 2 + 8);
            for (const qreal x : {pill->width() / 2 - 1, pill->width() / 2})
                QVERIFY2(colourAt(x) == inside,
                         qPrintable(QStringLiteral("a line in %1 at x %2").arg(other).arg(x)));
        }
        saveScreenshot(*ui.window(), "inquiry-duration-type-pills.png");

        clickItem(ui.item("planSelector"));
        QObject* sheet = ui.object("planSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* plans = findItem(sheet, "planChoiceList");
        QTRY_COMPARE(plans->property("count").toInt(), 3);
        QCOMPARE(fixture.requestCount("GET", "/manager/inquiryDuration/plan"), 1);
        QQuickItem* rows = plans->property("contentItem").value<QQuickItem*>();
        QTRY_VERIFY(rows->childItems().size() >= 3);
        int checks = 0;
        for (QQuickItem* row : rows->childItems())
            if (QQuickItem* mark = findItem(row, "checkMark"); mark && mark->isVisible()) ++checks;
        QCOMPARE(checks, 1);
        // The sheet has slid fully up.
        QTRY_COMPARE(sheet->property("_reveal").toReal(), 1.0);
        ui.settle();
        saveScreenshot(*ui.window(), "inquiry-duration-form-plans.png");
    }

    // The inquiry-duration form takes the keyboard as every form does: its
    // first field has it, Enter submits, and Escape with unsaved edits asks
    // before leaving.
    void inquiryDurationFormTakesTheKeyboard() {
        const auto service = InquiryDurationServiceRespondEntity::fromJson(
            inquiryDurationJson("s-1", "在线问诊时长服务", 2, false, 2, "按小时收费"));
        QList<InquiryDurationValues> submitted;
        const Promise<Resp> unanswered;  // the submit stays in flight
        auto* form = new CreateOrEditInquiryDurationServiceViewModel(
            service,
            [&submitted, unanswered](const InquiryDurationValues& values) {
                submitted << values;
                return unanswered.pending();
            },
            RespHandler{});
        adoptAndShow("inquiry_duration/CreateOrEditInquiryDurationService.qml", form);
        QTRY_VERIFY(ui.item("serviceNameField")->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_End);
        QTest::keyClick(ui.window(), Qt::Key_2);
        QVERIFY(form->dirty());
        QTest::keyClick(ui.window(), Qt::Key_Return);
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first().name, QStringLiteral("在线问诊时长服务2"));

        QTest::keyClick(ui.window(), Qt::Key_Escape);
        QObject* dialog = ui.object("discardChangesDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The submit is still on its way: the edits are not called lost.
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("表单正在提交"));
    }
};

AGENT_TEST_MAIN(GoodsQmlTest, Gui)
#include "goods_qml_test.moc"
