// The hospital pages in a real window against the HTTPS fake back end,
// driven with the mouse. Any QML warning fails. Covers load over verified
// TLS (the test CA is trusted only through the configured CA file).
// With AGENT_SCREENSHOT_DIR set, each page's main state is saved there.
#include <QtQml/qqmlextensionplugin.h>

#include "core/page_url.h"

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
#include "entity/hospital_response_entity.h"
#include "envelope.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "console_fixture.h"
#include "hospital_samples.h"
#include "json/json_convert.h"
#include "page/list_table.h"
#include "quick_test_helpers.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

// A window's first picture opens a verified TLS connection, which parses the
// system CA store first: seconds, not milliseconds, on a busy 2-core machine.
constexpr int kPictureTimeoutMs = 20000;

const QString kList = QStringLiteral("/manager/hospital/");

// A cover picture as the back end would serve it.
QByteArray coverPng(const QColor& colour, const QString& label) {
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(96);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json demoHospitals() {
    Json list = Json::array();
    const QStringList names = {"仁和医院", "协和医院", "人民医院", "中医院", "妇幼保健院"};
    const QStringList areas = {"主院区", "东院", "南院区", "主院区", "西院"};
    for (int i = 0; i < names.size(); ++i) {
        Json hospital = hospitalJson(QStringLiteral("h-%1").arg(i + 1), names[i], areas[i],
                                     QStringLiteral("covers/%1.png").arg(i + 1));
        hospital["address"] = toStdString(QStringLiteral("广州市天河区中山大道%1号").arg(100 + i));
        list.push_back(hospital);
    }
    // A stored name that the back end cannot serve: the placeholder stays.
    list.push_back(hospitalJson("h-9", "康复医院", "主院区", "covers/missing.png"));
    return list;
}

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

Json demoProvinces() {
    Json list = Json::array();
    const QStringList provinces = {"北京市", "天津市", "河北省", "山西省", "广东省",
                                   "浙江省", "江苏省", "四川省", "湖北省", "湖南省"};
    for (int i = 0; i < provinces.size(); ++i) {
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

class HospitalQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    // The page's view model outlives the page, as in the console.
    std::unique_ptr<QObject> viewModel_;
    std::unique_ptr<QObject> page_;

    template <class ViewModel, class... Args>
    ViewModel& own(Args&&... args) {
        auto* viewModel = new ViewModel(std::forward<Args>(args)...);
        viewModel_.reset(viewModel);
        return *viewModel;
    }
    std::unique_ptr<WarningCapture> warnings_;

    QQuickItem* page() const { return qobject_cast<QQuickItem*>(page_.get()); }
    QQuickItem* item(const char* name) const {
        QQuickItem* found = findItem(window_->contentItem(), QLatin1String(name));
        if (!found) found = findItem(page_.get(), QLatin1String(name));
        return found;
    }
    QObject* object(const char* name) const { return findNamed(page_.get(), QLatin1String(name)); }

    // Shows the page with its view model in a 1280 by 800 window.
    void show(const char* source, QObject* viewModel) {
        QQmlComponent component(engine_.get(), pageUrl(source));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        page_.reset(component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel)}}));
        QVERIFY2(page(), qPrintable(component.errorString()));
        page()->setParentItem(window_->contentItem());
        page()->setSize(window_->size());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Keys and shortcuts go to the active window.
    void activate() {
        window_->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // Waits for all pictures in view to settle and one more frame.
    void settle() {
        QSignalSpy frames(window_.get(), &QQuickWindow::frameSwapped);
        window_->update();
        QTRY_VERIFY(frames.count() > 0);
    }

  private slots:
    // One engine for all tests, as the console has one for its life: the
    // picture cache is shared by engines, and a picture still loading when
    // its engine goes stays "loading" for the engines that follow.
    void initTestCase() {
        setUpLookAndLanguage(*QCoreApplication::instance());
        fixture.setUp();
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        installVerifiedNetworkAccess(*engine_);
    }
    void cleanupTestCase() {
        engine_.reset();
        fixture.tearDown();
    }

    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-h"));
        fixture.pushFirstPage();
        fixture.answerSecured("GET", kList, demoHospitals());
        fixture.answerPlain("GET", "/manager/department/h-1/doctors", demoDepartments());
        fixture.answerPlain("GET", "/api/geo_area/provincesCities", demoProvinces());
        const QList<QColor> colours = {QColor("#1E88E5"), QColor("#43A047"), QColor("#E53935"),
                                       QColor("#8E24AA"), QColor("#FB8C00")};
        for (int i = 0; i < colours.size(); ++i) {
            Answer picture;
            picture.body = coverPng(colours[i], QString::number(i + 1));
            picture.contentType = "image/png";
            fixture.backend().answer("GET", QStringLiteral("/covers/%1.png").arg(i + 1), picture);
        }
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(1280, 800);
        warnings_ = std::make_unique<WarningCapture>();
    }

    void cleanup() {
        // The picture the back end cannot serve is expected to fail.
        QStringList messages = warnings_->messages();
        messages.removeIf([](const QString& m) { return m.contains("covers/missing.png"); });
        if (!QTest::currentTestFailed())
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        warnings_.reset();
        page_.reset();
        viewModel_.reset();
        window_.reset();
    }

    void hospitalList() {
        auto& viewModel = own<HospitalFragmentViewModel>();
        show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QQuickItem* list = item("hospitalList");
        QVERIFY(shownOnScreen(list));
        QVERIFY(!shownOnScreen(item("listProgress")));
        QVERIFY(!shownOnScreen(item("listFailure")));

        // Covers arrive over TLS verified against the configured CA file;
        // the one the back end cannot serve keeps its placeholder.
        QTRY_COMPARE(fixture.requestCount("GET", "/covers/1.png"), 1);
        QQuickItem* contentItem = list->property("contentItem").value<QQuickItem*>();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int ready = 0;
                for (QQuickItem* row : contentItem->childItems())
                    if (QQuickItem* image = findItem(row, "image"))
                        ready += image->property("status").toInt() == 1;  // Image.Ready
                return ready == 5;
            }(),
            kPictureTimeoutMs);
        QCOMPARE(findItem(contentItem, "rowTitle")->property("text").toString(),
                 QStringLiteral("仁和医院(主院区)"));
        settle();
        saveScreenshot(*window_, "hospital-list.png");

        // Delete asks first; "取消" sends nothing.
        clickItem(item("deleteHospitalButton"));
        QObject* dialog = object("deleteHospitalDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("删除医院信息"));
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("将删除“仁和医院(主院区)”，它的科室和医生也会一并删除。"));
        QVERIFY(dialog->property("destructive").toBool());
        clickItem(findItem(dialog, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(fixture.requestCount("DELETE", "/manager/hospital/h-1"), 0);
    }

    // A reload with the same rows (one of them changed) keeps the list where
    // the user scrolled it, and a failed load shows its message and "重试".
    void aReloadKeepsTheScrollPosition() {
        Json many = Json::array();
        for (int i = 0; i < 40; ++i)
            many.push_back(hospitalJson(QStringLiteral("h-%1").arg(i), QStringLiteral("医院%1").arg(i),
                                        "主院区", "covers/1.png"));
        fixture.answerSecured("GET", kList, many);
        auto& viewModel = own<HospitalFragmentViewModel>();
        show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_COMPARE(viewModel.rows()->count(), 40);
        QQuickItem* list = item("hospitalList");
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 20),
                                  Q_ARG(int, 1 /* ListView.Beginning */));
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY(scrolled > 0);

        many[21]["name"] = "改名医院";
        fixture.answerSecured("GET", kList, many);
        QSignalSpy answered(&viewModel, &ListPageViewModel::answered);
        clickItem(item("refreshButton"));
        QVERIFY(answered.wait());
        QCOMPARE(viewModel.rows()->value(21, "title").toString(), QStringLiteral("改名医院(主院区)"));
        settle();
        QCOMPARE(list->property("contentY").toReal(), scrolled);

        // A failed reload keeps the rows and offers a retry above them.
        fixture.answerFailure("GET", kList, "服务异常");
        clickItem(item("refreshButton"));
        QTRY_VERIFY(shownOnScreen(item("listFailureStrip")));
        QCOMPARE(list->property("contentY").toReal(), scrolled);
        // No row hides under the strip: the list starts below it.
        QQuickItem* strip = item("listFailureStrip");
        QTRY_COMPARE(list->mapToScene(QPointF(0, 0)).y(),
                     strip->mapToScene(QPointF(0, strip->height())).y());
        fixture.answerSecured("GET", kList, many);
        clickItem(item("stripRetryButton"));
        QTRY_VERIFY(!shownOnScreen(item("listFailureStrip")));
        QTRY_COMPARE(fixture.requestCount("GET", kList), 4);
    }

    // The search box filters the rows by their visible texts and counts
    // them; the search stays with the page while the console runs.
    void searchFiltersTheRowsAndCountsThem_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void searchFiltersTheRowsAndCountsThem() {
        QFETCH(QSize, size);
        ListTable::forgetAll();
        window_->resize(size);
        auto& viewModel = own<HospitalFragmentViewModel>();
        show("hospital/HospitalFragment.qml", &viewModel);
        activate();
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QQuickItem* list = item("hospitalList");
        QQuickItem* count = item("rowCount");
        QVERIFY(shownOnScreen(count));
        QCOMPARE(count->property("text").toString(), QStringLiteral("共 6 行"));

        // Ctrl+F reaches the search box; a name and an address both match.
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QQuickItem* search = item("searchField");
        QTRY_VERIFY(search->hasActiveFocus());
        QTest::keyClick(window_.get(), '1');
        QTest::keyClick(window_.get(), '0');
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("显示 5 行，共 6 行"));
        QTest::keyClick(window_.get(), '1');
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QCOMPARE(count->property("text").toString(), QStringLiteral("显示 1 行，共 6 行"));
        QVERIFY(viewModel.table()->rowText(0).startsWith(QStringLiteral("协和医院(东院)")));
        settle();
        saveScreenshot(*window_, QStringLiteral("list-search-%1x%2.png").arg(size.width()).arg(size.height()));

        // A page made again starts with the same search.
        page_.reset();
        show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_COMPARE(item("rowCount")->property("text").toString(), QStringLiteral("显示 1 行，共 6 行"));
        QCOMPARE(item("searchField")->property("text").toString(), QStringLiteral("101"));
        ListTable::forgetAll();
    }

    // Rows take the keyboard: the down arrow leaves the search box for the
    // rows, arrows move, Enter opens the row like a click; F5 reloads.
    void theKeyboardOpensARow() {
        ListTable::forgetAll();
        auto& viewModel = own<HospitalFragmentViewModel>();
        show("hospital/HospitalFragment.qml", &viewModel);
        activate();
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QTRY_COMPARE(fixture.requestCount("GET", kList), 1);
        QTest::keyClick(window_.get(), Qt::Key_F5);
        QTRY_COMPARE(fixture.requestCount("GET", kList), 2);
        QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(fixture.requestCount("GET", kList), 3);
        QTRY_COMPARE(viewModel.rows()->count(), 6);

        QQuickItem* list = item("hospitalList");
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(item("searchField")->hasActiveFocus());
        QTest::keyClick(window_.get(), Qt::Key_Down);
        QTRY_VERIFY(list->hasActiveFocus());
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(window_.get(), Qt::Key_Down);
        QTest::keyClick(window_.get(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 2);

        const int depth = fixture.navigator().depth();
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTRY_COMPARE(fixture.navigator().depth(), depth + 1);
        auto* details = fixture.top<HospitalDetailsViewModel>();
        QVERIFY(details);
        QCOMPARE(details->title(), QStringLiteral("人民医院(南院区)"));
    }

    // A cover opens large in the viewer, fitted to the window; Esc closes it.
    void aCoverOpensInTheViewer_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void aCoverOpensInTheViewer() {
        QFETCH(QSize, size);
        window_->resize(size);
        auto& viewModel = own<HospitalFragmentViewModel>();
        show("hospital/HospitalFragment.qml", &viewModel);
        activate();
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        // The rows' delegates are made when the list lays itself out.
        QQuickItem* cover = nullptr;
        QTRY_VERIFY((cover = item("hospitalCover")) != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(cover->property("status").toInt(), 1, kPictureTimeoutMs);
        const int depth = fixture.navigator().depth();
        clickItem(cover);
        QQuickItem* image = nullptr;
        QTRY_VERIFY((image = findItem(window_->contentItem(), "viewerImage")) != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, kPictureTimeoutMs);
        QVERIFY(shownOnScreen(image));
        // Fitted: the whole picture inside the window, larger than the tile.
        QVERIFY(image->property("paintedHeight").toReal() > cover->height());
        QVERIFY(image->property("paintedHeight").toReal() <= size.height());
        // The click on the cover did not open the hospital.
        QCOMPARE(fixture.navigator().depth(), depth);
        settle();
        saveScreenshot(*window_, QStringLiteral("picture-viewer-%1x%2.png").arg(size.width()).arg(size.height()));
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QTRY_VERIFY(!findItem(window_->contentItem(), "viewerImage"));
    }

    void aFailedFirstLoadOffersARetry() {
        fixture.answerFailure("GET", kList, "服务异常");
        auto& viewModel = own<HospitalFragmentViewModel>();
        show("hospital/HospitalFragment.qml", &viewModel);
        QTRY_VERIFY(shownOnScreen(item("listFailure")));
        QCOMPARE(item("listFailureText")->property("text").toString(), QStringLiteral("服务异常"));
        QVERIFY(!shownOnScreen(item("listProgress")));
        fixture.answerSecured("GET", kList, demoHospitals());
        clickItem(item("retryButton"));
        QTRY_COMPARE(viewModel.rows()->count(), 6);
        QVERIFY(!shownOnScreen(item("listFailure")));
    }

    void createFormWithTheProvinceSheet() {
        auto* form = &own<CreateOrEditHospitalViewModel>(
            std::nullopt, [](const HospitalFormValues&) { return Pending<Resp>::failed("unused"); },
            RespHandler{});
        show("hospital/CreateOrEditHospital.qml", form);
        QVERIFY(shownOnScreen(item("provinceRow")));
        QVERIFY(shownOnScreen(item("pickCoverButton")));
        QVERIFY(!shownOnScreen(item("coverTile")));

        // Submitting empty shows every field's error.
        clickItem(item("submitButton"));
        QCOMPARE(findItem(item("nameField"), "fieldError")->property("text").toString(),
                 QStringLiteral("请输入医院名称"));
        QCOMPARE(findItem(item("introductionField"), "fieldError")->property("text").toString(),
                 QStringLiteral("请输入医院简介"));
        QCOMPARE(findItem(item("areaField"), "fieldError")->property("text").toString(), QString());
        QCOMPARE(form->areaName(), QStringLiteral("主院区"));

        // The city needs a province first.
        clickItem(item("cityRow"));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("请选择省、自治区、直辖市"));

        clickItem(item("provinceRow"));
        QObject* sheet = object("provinceSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* provinceList = findItem(sheet, "provinceList");
        QTRY_COMPARE(provinceList->property("count").toInt(), 10);

        // Choosing a province closes the sheet and shows it in its row.
        QQuickItem* rows = provinceList->property("contentItem").value<QQuickItem*>();
        QTRY_VERIFY(rows->childItems().size() > 0);
        clickItem(rows->childItems().first());
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(findItem(item("provinceRow"), "pickerText")->property("text").toString(),
                 QStringLiteral("北京市"));

        // Opening the sheet again asks again and marks the chosen province.
        clickItem(item("provinceRow"));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_COMPARE(fixture.requestCount("GET", "/api/geo_area/provincesCities"), 2);
        QTRY_COMPARE(provinceList->property("count").toInt(), 10);
        QTRY_VERIFY(!shownOnScreen(findItem(sheet, "provinceProgress")));
        QTRY_VERIFY(shownOnScreen(findItem(provinceList, "checkMark")));
        settle();
        saveScreenshot(*window_, "hospital-form-province.png");
    }

    void editFormHasNoPlaceRows() {
        HospitalResponseEntity hospital =
            *jsonConvert().convert<HospitalResponseEntity>(demoHospitals()[0]);
        hospital.cover = fixture.backend().url("/covers/1.png").toString();
        auto& form = own<CreateOrEditHospitalViewModel>(
            hospital, [](const HospitalFormValues&) { return Pending<Resp>::failed("unused"); },
            RespHandler{});
        show("hospital/CreateOrEditHospital.qml", &form);
        QVERIFY(!shownOnScreen(item("provinceRow")));
        QVERIFY(!shownOnScreen(item("cityRow")));
        QVERIFY(shownOnScreen(item("coverTile")));
        QTRY_COMPARE_WITH_TIMEOUT(findItem(item("coverTile"), "image")->property("status").toInt(),
                                  1, kPictureTimeoutMs);
        clickItem(findItem(item("coverTile"), "imageDeleteButton"));
        QCOMPARE(form.cover(), QString());
        QVERIFY(shownOnScreen(item("pickCoverButton")));
    }

    void hospitalDetails() {
        auto& viewModel = own<HospitalDetailsViewModel>(
            *jsonConvert().convert<HospitalResponseEntity>(demoHospitals()[0]));
        show("hospital/HospitalDetails.qml", &viewModel);
        QTRY_COMPARE(viewModel.departments()->count(), 3);
        QCOMPARE(item("hospitalTitle")->property("text").toString(),
                 QStringLiteral("仁和医院(主院区)"));
        QVERIFY(shownOnScreen(item("departmentTabs")));
        QTRY_VERIFY(shownOnScreen(item("doctorList")));
        settle();
        saveScreenshot(*window_, "hospital-details.png");

        // A tab's page is made when the tab is first shown.
        QQuickItem* pages = item("departmentPages");
        QQuickItem* thirdTab = findItem(pages, "tab2");
        QVERIFY(thirdTab);
        QVERIFY(!thirdTab->property("page").value<QQuickItem*>());

        // The department without doctors offers its deletion instead.
        viewModel.setCurrentIndex(2);
        QTRY_COMPARE(pages->property("currentIndex").toInt(), 2);
        QQuickItem* third = pages->property("currentPage").value<QQuickItem*>();
        QVERIFY(third);
        QCOMPARE(thirdTab->property("page").value<QQuickItem*>(), third);
        QTRY_VERIFY(shownOnScreen(findItem(third, "deleteDepartmentButton")));
        clickItem(findItem(third, "deleteDepartmentButton"));
        QObject* dialog = object("deleteDepartmentDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("删除科室"));
        clickItem(findItem(dialog, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // The add-department sheet.
        clickItem(item("addDepartmentButton"));
        QObject* sheet = object("formSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(findItem(sheet, "departmentNameField"));
    }
};

AGENT_TEST_MAIN(HospitalQmlTest, Gui)
#include "hospital_qml_test.moc"
