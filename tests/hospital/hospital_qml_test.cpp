// The hospital pages in a real window against the HTTPS fake back end,
// driven with the mouse. Any QML warning fails. Covers load over verified
// TLS (the test CA is trusted only through the configured CA file).
// With AGENT_SCREENSHOT_DIR set, each page's main state is saved there.
#include <QtQml/qqmlextensionplugin.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/application_window.h"
#include "console_fixture.h"
#include "entity/hospital_response_entity.h"
#include "envelope.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "hospital_samples.h"
#include "json/json_convert.h"
#include "page/list_table.h"
#include "page_window.h"
#include "picture_answer.h"
#include "quick_test_helpers.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

// A statically linked QML plugin has to be named in the program, or the linker may drop it and the
// QML module would not be found at run time.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

// A window's first picture opens a verified TLS connection, which parses the
// system CA store first: seconds, not milliseconds, on a busy 2-core machine.
constexpr int kPictureTimeoutMs = 20000;

const QString kList = QStringLiteral("/manager/hospital/");

// Gives six rows: five whose covers init() serves as pictures, and one whose cover is missing.
// Tests count on the total of 6, on 5 loaded pictures and on the order of the names.
Json demoHospitals() {
    Json list = Json::array();
    const QStringList names = {"仁和医院", "协和医院", "人民医院", "中医院", "妇幼保健院"};
    const QStringList areas = {"主院区", "东院", "南院区", "主院区", "西院"};
    for (int i = 0; i < names.size(); ++i) {
        Json hospital = hospitalJson(QStringLiteral("h-%1").arg(i + 1), names[i], areas[i],
                                     QStringLiteral("covers/%1.png").arg(i + 1));
        // The numbers run from 100 to 104 and feed the search test: typing "10" finds these five
        // rows, and "101" finds the second one, 协和医院.
        hospital["address"] = toStdString(QStringLiteral("广州市天河区中山大道%1号").arg(100 + i));
        list.push_back(hospital);
    }
    // A stored name that the back end cannot serve: the placeholder stays.
    list.push_back(hospitalJson("h-9", "康复医院", "主院区", "covers/missing.png"));
    return list;
}

// The departments have three, one and no doctors. The empty one is at index 2, where the deletion
// tests look for it. A fee is in hundredths of its text: 19998 reads "199.98".
Json demoDepartments() {
    return Json::parse(R"([
        {"id":"d-1","name":"心血管内科","doctors":[
            {"id":"doc-1","name":"王建国","fee":20000,"feeText":"200"},
            {"id":"doc-2","name":"李秀英","fee":19998,"feeText":"199.98"},
            {"id":"doc-3","name":"张伟","fee":5000,"feeText":"50"}]},
        {"id":"d-2","name":"骨科","doctors":[
            {"id":"doc-4","name":"刘洋","fee":3000,"feeText":"30"}]},
        {"id":"d-3","name":"眼科","doctors":[]}])");
}

// Ten provinces with two cities each; 北京市 comes first, and it is the one the form test clicks.
Json demoProvinces() {
    Json list = Json::array();
    const QStringList provinces = {"北京市", "天津市", "河北省", "山西省", "广东省",
                                   "浙江省", "江苏省", "四川省", "湖北省", "湖南省"};
    for (int i = 0; i < provinces.size(); ++i) {
        // Ids are built from the index: for i = 4 the province is p-4 and its cities are p-4-1 and
        // p-4-2, each naming p-4 as its province.
        const std::string id = "p-" + std::to_string(i);
        list.push_back(
            {{"name", toStdString(provinces[i])},
             {"id", id},
             {"cities", Json::array({{{"name", "第一市"}, {"id", id + "-1"}, {"province", id}},
                                     {{"name", "第二市"}, {"id", id + "-2"}, {"province", id}}})}});
    }
    return list;
}

}  // namespace

// Each test makes a view model through ui.own(), shows a QML page on it, and then works the page
// with clicks and keys. Checks look at the QML items, the view model and the requests that the
// fake back end received.
class HospitalQmlTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the window, so it is destroyed after it: members go in the reverse order of
    // their declaration.
    ConsoleFixture fixture;
    PageWindow ui;

  private slots:
    // One engine for all tests (see PageWindow::makeEngine).
    void initTestCase() { ui.setUp(fixture, true); }
    void cleanupTestCase() { ui.tearDown(fixture); }

    // Sets up the answers that suit the usual page, before the window opens. A test that needs
    // another answer registers it again for the same method and path before it makes its view
    // model.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-h"));
        fixture.pushFirstPage();
        fixture.answerSecured("GET", kList, demoHospitals());
        fixture.answerPlain("GET", "/manager/department/h-1/doctors", demoDepartments());
        fixture.answerPlain("GET", "/api/geo_area/provincesCities", demoProvinces());
        // The colours and numbers make the covers easy to tell apart in a screenshot. Pictures 1
        // to 5 match the names that demoHospitals() gives its first five rows.
        const QList<QColor> colours = {QColor("#1E88E5"), QColor("#43A047"), QColor("#E53935"),
                                       QColor("#8E24AA"), QColor("#FB8C00")};
        for (int i = 0; i < colours.size(); ++i) {
            fixture.backend().answer(
                "GET", QStringLiteral("/covers/%1.png").arg(i + 1),
                pngAnswer(labelledPicture({240, 240}, colours[i], QString::number(i + 1), 96)));
        }
        ui.open();
    }

    // Runs after each test, also after a failed one. The filter names the one message that may
    // appear, so other QML warnings still fail the test.
    void cleanup() {
        // The picture the back end cannot serve is expected to fail.
        ui.close([](const QString& m) { return m.contains("covers/missing.png"); });
    }

    // Follows the list from its load through its pictures to the delete dialog, which is
    // cancelled, so the back end's data and the rows stay as they were.
    void hospitalList() {
        auto& viewModel = ui.own<HospitalFragmentViewModel>();
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QQuickItem* list = ui.item("hospitalList");
        QVERIFY(shownOnScreen(list));
        QVERIFY(!shownOnScreen(ui.item("listProgress")));
        QVERIFY(!shownOnScreen(ui.item("listFailure")));

        // Covers arrive over TLS verified against the configured CA file;
        // the one the back end cannot serve keeps its placeholder.
        QTRY_COMPARE(fixture.requestCount("GET", "/covers/1.png"), 1);
        // A ListView puts its row items under its contentItem, so the rows are searched for there
        // and not among the list's direct children.
        QQuickItem* contentItem = list->property("contentItem").value<QQuickItem*>();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Counts the loaded pictures afresh at each retry. Children without an image are
                // skipped, and the missing cover does not become ready, so the count ends at 5 of
                // 6 rows.
                int ready = 0;
                for (QQuickItem* row : contentItem->childItems())
                    if (QQuickItem* image = findItem(row, "image"))
                        ready += image->property("status").toInt() == 1;  // Image.Ready
                return ready == 5;
            }(),
            kPictureTimeoutMs);
        QCOMPARE(findItem(contentItem, "rowTitle")->property("text").toString(),
                 QStringLiteral("仁和医院(主院区)"));
        // Lets the window come to rest before the screenshot and the click that follows.
        ui.settle();
        saveScreenshot(*ui.window(), "hospital-list.png");

        // Delete asks first; "取消" sends nothing.
        clickItem(ui.item("deleteHospitalButton"));
        // A dialog is a QObject but not an item, so it is looked up with object() instead of
        // item().
        QObject* dialog = ui.object("deleteHospitalDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("删除医院信息"));
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("将删除“仁和医院(主院区)”，它的科室和医生也会一并删除。"));
        QVERIFY(dialog->property("destructive").toBool());
        // The dialog's visible turns false when it has closed completely, so the count of DELETE
        // requests is read after the click has had its effect.
        clickItem(findItem(dialog, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(fixture.requestCount("DELETE", "/manager/hospital/h-1"), 0);
    }

    // A reload with the same rows (one of them changed) keeps the list where
    // the user scrolled it, and a failed load shows its message and "重试".
    void aReloadKeepsTheScrollPosition() {
        // Forty rows are more than the window can show, which the check for a scroll position
        // above 0 confirms. They share one cover that the back end can serve.
        Json many = Json::array();
        for (int i = 0; i < 40; ++i)
            many.push_back(hospitalJson(QStringLiteral("h-%1").arg(i),
                                        QStringLiteral("医院%1").arg(i), "主院区", "covers/1.png"));
        fixture.answerSecured("GET", kList, many);
        auto& viewModel = ui.own<HospitalFragmentViewModel>();
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_COMPARE(viewModel.rows()->count(), 40);
        QQuickItem* list = ui.item("hospitalList");
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 20),
                                  Q_ARG(int, 1 /* ListView.Beginning */));
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY(scrolled > 0);

        // Row 21 lies just below row 20, which was put at the top, so the change falls in the part
        // the user is looking at. Rebuilding the whole list would lose the scroll position.
        many[21]["name"] = "改名医院";
        fixture.answerSecured("GET", kList, many);
        // The count stays at 40 through the reload, so the answer is awaited by its signal.
        QSignalSpy answered(&viewModel, &ListPageViewModel::answered);
        clickItem(ui.item("refreshButton"));
        QVERIFY(answered.wait());
        QCOMPARE(viewModel.rows()->value(21, "title").toString(),
                 QStringLiteral("改名医院(主院区)"));
        ui.settle();
        // Compared after settling, so that a jump caused by a later layout would show as well.
        QCOMPARE(list->property("contentY").toReal(), scrolled);

        // A failed reload keeps the rows and offers a retry above them.
        fixture.answerFailure("GET", kList, "服务异常");
        clickItem(ui.item("refreshButton"));
        QTRY_VERIFY(shownOnScreen(ui.item("listFailureStrip")));
        // The strip moves the list down in the window, but the position inside the list must stay
        // the same.
        QCOMPARE(list->property("contentY").toReal(), scrolled);
        // No row hides under the strip: the list starts below it.
        QQuickItem* strip = ui.item("listFailureStrip");
        // Both points are taken in scene coordinates, since the two items have their own origins.
        // The strip's lower edge must meet the list's upper edge, and the comparison is retried
        // until the layout has caught up.
        QTRY_COMPARE(list->mapToScene(QPointF(0, 0)).y(),
                     strip->mapToScene(QPointF(0, strip->height())).y());
        fixture.answerSecured("GET", kList, many);
        clickItem(ui.item("stripRetryButton"));
        QTRY_VERIFY(!shownOnScreen(ui.item("listFailureStrip")));
        // Four requests: the first load, the refresh that renamed a row, the refresh that failed,
        // and the retry.
        QTRY_COMPARE(fixture.requestCount("GET", kList), 4);
    }

    // The search box filters the rows by their visible texts and counts
    // them; the search stays with the page while the console runs.
    void searchFiltersTheRowsAndCountsThem_data() {
        // The same steps run in a large and a small window, and the size also goes into the
        // screenshot's name.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void searchFiltersTheRowsAndCountsThem() {
        QFETCH(QSize, size);
        // Searches outlive their page, so one left by an earlier test would hide rows here. It is
        // cleared at the start too, because a failed check returns before the clearing at the end.
        ListTable::forgetAll();
        ui.window()->resize(size);
        auto& viewModel = ui.own<HospitalFragmentViewModel>();
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        ui.activate();
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QQuickItem* list = ui.item("hospitalList");
        QQuickItem* count = ui.item("rowCount");
        QVERIFY(shownOnScreen(count));
        // Without a search the text gives just the total; with one it gives the shown rows as
        // well.
        QCOMPARE(count->property("text").toString(), QStringLiteral("共 6 行"));

        // Ctrl+F reaches the search box; a name and an address both match.
        QTest::keyClick(ui.window(), Qt::Key_F, Qt::ControlModifier);
        QQuickItem* search = ui.item("searchField");
        // Keys go to the item with the focus, so typing has to wait until the search box has it.
        QTRY_VERIFY(search->hasActiveFocus());
        QTest::keyClick(ui.window(), '1');
        QTest::keyClick(ui.window(), '0');
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("显示 5 行，共 6 行"));
        // The box now holds "101", which is found in one address alone, 中山大道101号.
        QTest::keyClick(ui.window(), '1');
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QCOMPARE(count->property("text").toString(), QStringLiteral("显示 1 行，共 6 行"));
        // Row 0 of the table is the first row that passes the search. In rows(), which the search
        // leaves untouched, this hospital is at index 1.
        QVERIFY(viewModel.table()->rowText(0).startsWith(QStringLiteral("协和医院(东院)")));
        ui.settle();
        saveScreenshot(
            *ui.window(),
            QStringLiteral("list-search-%1x%2.png").arg(size.width()).arg(size.height()));

        // A page made again starts with the same search.
        ui.closePage();
        // The page is built anew on the same view model, so both the text in the box and the
        // filtered count have to come from the kept search.
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_COMPARE(ui.item("rowCount")->property("text").toString(),
                     QStringLiteral("显示 1 行，共 6 行"));
        QCOMPARE(ui.item("searchField")->property("text").toString(), QStringLiteral("101"));
        // Clears the search for the tests that follow.
        ListTable::forgetAll();
    }

    // Rows take the keyboard: the down arrow leaves the search box for the
    // rows, arrows move, Enter opens the row like a click; F5 reloads.
    void theKeyboardOpensARow() {
        // A search kept from before would change which rows the arrow keys reach.
        ListTable::forgetAll();
        auto& viewModel = ui.own<HospitalFragmentViewModel>();
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        ui.activate();
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QTRY_COMPARE(fixture.requestCount("GET", kList), 1);
        // F5 and Ctrl+R both reload. Each request is awaited before the next key, so that every
        // key press can be matched to one more request: 1, 2, 3.
        QTest::keyClick(ui.window(), Qt::Key_F5);
        QTRY_COMPARE(fixture.requestCount("GET", kList), 2);
        QTest::keyClick(ui.window(), Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(fixture.requestCount("GET", kList), 3);
        // The rows must be in place before the arrows move among them.
        QTRY_COMPARE(viewModel.rows()->count(), 6);

        QQuickItem* list = ui.item("hospitalList");
        QTest::keyClick(ui.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(ui.item("searchField")->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_Down);
        QTRY_VERIFY(list->hasActiveFocus());
        // Leaving the search box selects row 0 without skipping it. Two more presses lead to index
        // 2, which is 人民医院, the title checked at the end.
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(ui.window(), Qt::Key_Down);
        QTest::keyClick(ui.window(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 2);

        // Compared with the depth before the key, so the check does not depend on how many pages
        // init() pushed.
        const int depth = fixture.navigator().depth();
        QTest::keyClick(ui.window(), Qt::Key_Return);
        QTRY_COMPARE(fixture.navigator().depth(), depth + 1);
        auto* details = fixture.top<HospitalDetailsViewModel>();
        QVERIFY(details);
        QCOMPARE(details->title(), QStringLiteral("人民医院(南院区)"));
    }

    // A cover opens large in the viewer, fitted to the window; Esc closes it.
    void aCoverOpensInTheViewer_data() {
        // Two window sizes, because the viewer has to fit its picture to either one.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void aCoverOpensInTheViewer() {
        QFETCH(QSize, size);
        ui.window()->resize(size);
        auto& viewModel = ui.own<HospitalFragmentViewModel>();
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        ui.activate();
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        // The rows' delegates are made when the list lays itself out.
        QQuickItem* cover = nullptr;
        // The assignment sits inside the macro so that each retry looks the item up again; a
        // lookup before the loop would keep a null pointer.
        QTRY_VERIFY((cover = ui.item("hospitalCover")) != nullptr);
        // Status 1 is Image.Ready. The cover is clicked once its picture is there, with the long
        // limit because it may be the first one over TLS.
        QTRY_COMPARE_WITH_TIMEOUT(cover->property("status").toInt(), 1, kPictureTimeoutMs);
        // Read before the click, to show afterwards that the click stayed with the cover and did
        // not reach the row beneath.
        const int depth = fixture.navigator().depth();
        clickItem(cover);
        QQuickItem* image = nullptr;
        // The viewer is searched for from the window's content item, not within the page, and
        // again at each retry until it has been made.
        QTRY_VERIFY((image = findItem(ui.window()->contentItem(), "viewerImage")) != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, kPictureTimeoutMs);
        QVERIFY(shownOnScreen(image));
        // Fitted: the whole picture inside the window, larger than the tile.
        QVERIFY(image->property("paintedHeight").toReal() > cover->height());
        // paintedHeight is the height of the picture as drawn, which can differ from that of its
        // item. The picture is square and the window wider than tall, so the height is the limit
        // that matters.
        QVERIFY(image->property("paintedHeight").toReal() <= size.height());
        // The click on the cover did not open the hospital.
        QCOMPARE(fixture.navigator().depth(), depth);
        ui.settle();
        saveScreenshot(
            *ui.window(),
            QStringLiteral("picture-viewer-%1x%2.png").arg(size.width()).arg(size.height()));
        QTest::keyClick(ui.window(), Qt::Key_Escape);
        // The viewer is gone after Esc and not just hidden: the item can no longer be found.
        QTRY_VERIFY(!findItem(ui.window()->contentItem(), "viewerImage"));
    }

    void aFailedFirstLoadOffersARetry() {
        // Replaces the answer from init() before the view model exists, as its first request goes
        // out when it is made.
        fixture.answerFailure("GET", kList, "服务异常");
        auto& viewModel = ui.own<HospitalFragmentViewModel>();
        ui.show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_VERIFY(shownOnScreen(ui.item("listFailure")));
        QCOMPARE(ui.item("listFailureText")->property("text").toString(),
                 QStringLiteral("服务异常"));
        QVERIFY(!shownOnScreen(ui.item("listProgress")));
        fixture.answerSecured("GET", kList, demoHospitals());
        // The good answer is registered before the click, so the retry finds it.
        clickItem(ui.item("retryButton"));
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QVERIFY(!shownOnScreen(ui.item("listFailure")));
    }

    void createFormWithTheProvinceSheet() {
        // No hospital is passed, which makes this a form for a new one. The submit function is a
        // stand-alone stub with nothing to send; the test stops at the field checks and the place
        // rows.
        auto* form = &ui.own<CreateOrEditHospitalViewModel>(
            std::nullopt, [](const HospitalFormValues&) { return Pending<Resp>::failed("unused"); },
            RespHandler{});
        ui.show("hospital/CreateOrEditHospital.qml", form);
        QVERIFY(shownOnScreen(ui.item("provinceRow")));
        QVERIFY(shownOnScreen(ui.item("pickCoverButton")));
        QVERIFY(!shownOnScreen(ui.item("coverTile")));

        // Submitting empty shows every field's error.
        clickItem(ui.item("submitButton"));
        QCOMPARE(findItem(ui.item("nameField"), "fieldError")->property("text").toString(),
                 QStringLiteral("请输入医院名称"));
        QCOMPARE(findItem(ui.item("introductionField"), "fieldError")->property("text").toString(),
                 QStringLiteral("请输入医院简介"));
        // The area has no error since the form starts with 主院区 in it, as the next check shows.
        QCOMPARE(findItem(ui.item("areaField"), "fieldError")->property("text").toString(),
                 QString());
        QCOMPARE(form->areaName(), QStringLiteral("主院区"));

        // The city needs a province first.
        clickItem(ui.item("cityRow"));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("请选择省、自治区、直辖市"));

        clickItem(ui.item("provinceRow"));
        QObject* sheet = ui.object("provinceSheet");
        // opened turns true once the sheet is fully open, while visible is true from the start of
        // its opening. Clicking earlier could miss an item that is still moving.
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* provinceList = findItem(sheet, "provinceList");
        QTRY_COMPARE(provinceList->property("count").toInt(), 10);

        // Choosing a province closes the sheet and shows it in its row.
        QQuickItem* rows = provinceList->property("contentItem").value<QQuickItem*>();
        // The rows are made by the layout, after the count is already 10. Calling first() on an
        // empty list is not allowed, so one row is awaited.
        QTRY_VERIFY(rows->childItems().size() > 0);
        clickItem(rows->childItems().first());
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(findItem(ui.item("provinceRow"), "pickerText")->property("text").toString(),
                 QStringLiteral("北京市"));

        // Opening the sheet again asks again and marks the chosen province.
        clickItem(ui.item("provinceRow"));
        QTRY_VERIFY(sheet->property("opened").toBool());
        // One request for each opening of the sheet. The provinces of the first opening are not
        // taken as final.
        QTRY_COMPARE(fixture.requestCount("GET", "/api/geo_area/provincesCities"), 2);
        QTRY_COMPARE(provinceList->property("count").toInt(), 10);
        // The list may still hold ten rows from the first opening, so the end of the progress sign
        // tells that the second answer is in.
        QTRY_VERIFY(!shownOnScreen(findItem(sheet, "provinceProgress")));
        QTRY_VERIFY(shownOnScreen(findItem(provinceList, "checkMark")));
        ui.settle();
        saveScreenshot(*ui.window(), "hospital-form-province.png");
    }

    void editFormHasNoPlaceRows() {
        // Converts the sample as a record from the back end would be. The result is dereferenced
        // at once, which relies on the sample being complete.
        HospitalResponseEntity hospital =
            *jsonConvert().convert<HospitalResponseEntity>(demoHospitals()[0]);
        // The record holds just the stored name covers/1.png; the form is given a full address
        // that it can load directly.
        hospital.cover = fixture.backend().url("/covers/1.png").toString();
        // Passing a hospital puts the form in edit mode, where the place cannot be changed and its
        // two rows are hidden.
        auto& form = ui.own<CreateOrEditHospitalViewModel>(
            hospital, [](const HospitalFormValues&) { return Pending<Resp>::failed("unused"); },
            RespHandler{});
        ui.show("hospital/CreateOrEditHospital.qml", &form);
        QVERIFY(!shownOnScreen(ui.item("provinceRow")));
        QVERIFY(!shownOnScreen(ui.item("cityRow")));
        QVERIFY(shownOnScreen(ui.item("coverTile")));
        QTRY_COMPARE_WITH_TIMEOUT(
            findItem(ui.item("coverTile"), "image")->property("status").toInt(), 1,
            kPictureTimeoutMs);
        // Removing the picture empties the form's cover at once and brings back the button for
        // picking one.
        clickItem(findItem(ui.item("coverTile"), "imageDeleteButton"));
        QCOMPARE(form.cover(), QString());
        QVERIFY(shownOnScreen(ui.item("pickCoverButton")));
    }

    // While a save is on its way the form never calls its edits lost: the
    // discard dialog says the submit goes on and its outcome will show. A
    // save that fails makes it say the edits were not submitted; one that
    // succeeds closes it with the form.
    void theDiscardDialogWhileASaveRuns_data() {
        // The steps are the same up to the open dialog; the rows differ in how the save ends.
        QTest::addColumn<bool>("saved");
        QTest::newRow("the save fails") << false;
        QTest::newRow("the save succeeds") << true;
    }
    void theDiscardDialogWhileASaveRuns() {
        QFETCH(bool, saved);
        const auto hospital = *jsonConvert().convert<HospitalResponseEntity>(demoHospitals()[0]);
        // The test decides when the save ends. The lambda holds a copy of the promise, and
        // resolving the test's own copy settles the pending result that the form is waiting for.
        const Promise<Resp> answer;
        auto& form = ui.own<CreateOrEditHospitalViewModel>(
            hospital, [answer](const HospitalFormValues&) { return answer.pending(); },
            RespHandler{});
        ui.show("hospital/CreateOrEditHospital.qml", &form);
        // The keys need the name field's focus. End moves the cursor behind the name, so the 2 is
        // added to it, giving 仁和医院2, and the form counts as changed.
        QTRY_VERIFY(ui.item("nameField")->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_End);
        QTest::keyClick(ui.window(), Qt::Key_2);
        QVERIFY(form.dirty());
        // The promise is still open, so from here on the form is in the middle of its save.
        QVERIFY(form.submit());

        // With changes in the form, Esc asks before leaving instead of closing it.
        QTest::keyClick(ui.window(), Qt::Key_Escape);
        QObject* dialog = ui.object("discardChangesDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("表单正在提交"));
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral(
                     "修改正在提交，离开后提交仍会继续，结果将另行提示；若提交失败，修改将丢失。"));
        QCOMPARE(findItem(dialog, "cancelButton")->property("text").toString(),
                 QStringLiteral("取消"));

        // The success is built by hand, while the failure uses the busy response. Either one
        // reaches the form through the same promise.
        Resp resp = saved ? Resp{200, true, QStringLiteral("修改成功"), {}, 1} : Resp::busy();
        answer.resolve(resp);
        // After a success there is no dialog left whose texts could be checked, so this row ends
        // here.
        if (saved) {
            QTRY_VERIFY(!dialog->property("visible").toBool());
            return;
        }
        // The dialog that is already open changes its texts in place. The title is retried until
        // the outcome has arrived, and the dialog must still be visible afterwards.
        QTRY_COMPARE(dialog->property("title").toString(), QStringLiteral("放弃未保存的修改？"));
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("表单中的修改尚未提交，离开后将丢失。"));
        QVERIFY(dialog->property("visible").toBool());
    }

    void hospitalDetails() {
        // The view model gets the hospital itself and loads the departments on its own, from the
        // answer registered in init().
        auto& viewModel = ui.own<HospitalDetailsViewModel>(
            *jsonConvert().convert<HospitalResponseEntity>(demoHospitals()[0]));
        ui.show("hospital/HospitalDetails.qml", &viewModel);
        QTRY_COMPARE(viewModel.departments()->count(), 3);
        QCOMPARE(ui.item("hospitalTitle")->property("text").toString(),
                 QStringLiteral("仁和医院(主院区)"));
        QVERIFY(shownOnScreen(ui.item("departmentTabs")));
        QTRY_VERIFY(shownOnScreen(ui.item("doctorList")));
        ui.settle();
        saveScreenshot(*ui.window(), "hospital-details.png");

        // A tab's page is made when the tab is first shown.
        QQuickItem* pages = ui.item("departmentPages");
        // The tab's item exists from the start while its page property is still null, which is how
        // the test sees that the page has not been made.
        QQuickItem* thirdTab = findItem(pages, "tab2");
        QVERIFY(thirdTab);
        QVERIFY(!thirdTab->property("page").value<QQuickItem*>());

        // The department without doctors offers its deletion instead.
        viewModel.setCurrentIndex(2);
        QTRY_COMPARE(pages->property("currentIndex").toInt(), 2);
        QQuickItem* third = pages->property("currentPage").value<QQuickItem*>();
        QVERIFY(third);
        // The page shown now is the one the tab has just made, not a second copy.
        QCOMPARE(thirdTab->property("page").value<QQuickItem*>(), third);
        QTRY_VERIFY(shownOnScreen(findItem(third, "deleteDepartmentButton")));
        clickItem(findItem(third, "deleteDepartmentButton"));
        QObject* dialog = ui.object("deleteDepartmentDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("删除科室"));
        // Cancelling keeps the department, and the dialog must be gone before the next button is
        // clicked.
        clickItem(findItem(dialog, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // The add-department sheet.
        clickItem(ui.item("addDepartmentButton"));
        // The form sheet is found under one name for departments and doctors; its title and fields
        // tell which form it holds.
        QObject* sheet = ui.object("formSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(findItem(sheet, "departmentNameField"));
        // Named by its form, as every form sheet is.
        QCOMPARE(sheet->property("title").toString(), QStringLiteral("添加科室信息"));
    }

    // A department without doctors from the keyboard: Ctrl+N adds the first
    // doctor, and Enter in the deletion's question deletes it.
    void anEmptyDepartmentFromTheKeyboard() {
        auto& viewModel = ui.own<HospitalDetailsViewModel>(
            *jsonConvert().convert<HospitalResponseEntity>(demoHospitals()[0]));
        ui.show("hospital/HospitalDetails.qml", &viewModel);
        ui.activate();
        QTRY_COMPARE(viewModel.departments()->count(), 3);
        // Index 2 is 眼科, the department without doctors.
        viewModel.setCurrentIndex(2);
        QQuickItem* pages = ui.item("departmentPages");
        QTRY_VERIFY(pages->property("currentPage").value<QQuickItem*>());
        QQuickItem* empty = pages->property("currentPage").value<QQuickItem*>();
        QTRY_VERIFY(shownOnScreen(findItem(empty, "deleteDepartmentButton")));

        // QKeySequence::New is the platform's standard shortcut, Ctrl+N on Linux and Windows. On
        // this tab it opens the doctor form, not the one for departments.
        QTest::keySequence(ui.window(), QKeySequence::New);
        QObject* sheet = ui.object("formSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* name = findItem(sheet, "doctorNameField");
        QVERIFY(name);
        QCOMPARE(sheet->property("title").toString(), QStringLiteral("添加医生信息"));
        // The focus goes to the editor inside the field, so the field's own item is not the one to
        // ask.
        QTRY_VERIFY(findItem(name, "fieldEditor")->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());

        clickItem(findItem(empty, "deleteDepartmentButton"));
        QObject* dialog = ui.object("deleteDepartmentDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The signal is declared in QML, so there is no C++ member to point to, and the spy has to
        // use the string form.
        QSignalSpy confirmed(dialog, SIGNAL(confirmed()));
        // Return acts on the focused button. Without this wait the key could arrive before the
        // confirm button has the focus.
        QTRY_VERIFY(findItem(dialog, "confirmButton")->hasActiveFocus());
        QTest::keyClick(ui.window(), Qt::Key_Return);
        // Exactly one confirmation: the key must not count twice, for the button and again for the
        // dialog.
        QCOMPARE(confirmed.count(), 1);
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }
};

AGENT_TEST_MAIN(HospitalQmlTest, Gui)
#include "hospital_qml_test.moc"
