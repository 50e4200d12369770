// The hospital create/edit form against the HTTPS fake back end, opened the
// way the hospital list opens it (so it submits through the real calls).
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <future>

#include "console_fixture.h"
#include "envelope.h"
#include "global_config.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "hospital_samples.h"
#include "page/form_field.h"
#include "test_main.h"

using namespace agent;

namespace {

// Tests the form that creates or edits a hospital, opened through the hospital list's view model
// so that saving takes the list's own path. A picked local file is uploaded first and the hospital
// is sent after that, by PUT for a new one and POST for an existing one; the list then reloads.
// The fake back end records the requests, and the tests compare their bodies, counts and order
// with the form's state. The list model is rebuilt for each test, after the answers it loads from
// are in place.
const QString kList = QStringLiteral("/manager/hospital/");
const QString kProvinces = QStringLiteral("/api/geo_area/provincesCities");
const QString kUpload = QStringLiteral("/api/upload");
// This text has two uses: it is the placeholder while no province is chosen, and the snack bar
// when a place is missing.
const QString kChooseProvince = QStringLiteral("请选择省、自治区、直辖市");
// Covers that are missing, unreadable or refused by the back end all end in this one message. The
// back end's own text, such as 文件太大, is not what the user sees.
const QString kCoverFailed = QStringLiteral("封面上传出错啦");

// Tests pick by position: province 0 is 广东省 and its city 1 is 深圳市. What the form sends is the id
// of the city, c-4403, not that of the province.
Json provinces() {
    return Json::parse(R"([
        {"name":"广东省","id":"p-44","cities":[
            {"name":"广州市","id":"c-4401","province":"p-44"},
            {"name":"深圳市","id":"c-4403","province":"p-44"}]},
        {"name":"北京市","id":"p-11","cities":[
            {"name":"北京市","id":"c-1101","province":"p-11"}]}])");
}

}  // namespace

class HospitalFormTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }

    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-h"));
        fixture.pushFirstPage();
        // The answers must be installed before the list model is created below, because its
        // constructor already starts loading.
        fixture.answerSecured(
            "GET", kList,
            Json::array({hospitalJson("h-1", "仁和医院", "东院", "https://cdn.example/a.png")}));
        fixture.answerPlain("GET", kProvinces, provinces());
        fixture.answerSecured("PUT", kList, nullptr, "添加成功");
        fixture.answerSecured("POST", "/manager/hospital/h-1", nullptr, "修改成功");
        list = std::make_unique<HospitalFragmentViewModel>();
        // After this wait h-1 can be opened, and one GET of the list has been made. Tests that
        // expect a reload therefore look for a count of 2.
        QTRY_VERIFY(!list->loading());
    }
    // Runs after each test, also after a failed one, so the list model is gone before the next
    // init() resets the fixture it works with.
    void cleanup() { list.reset(); }

    void anEmptyCampusIsSentAsTheMainCampus() {
        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        // The field itself stays empty. The default 主院区 is filled in when the request is built, as
        // the body below shows.
        QCOMPARE(form->areaName(), QString());
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("添加成功"));

        const RecordedRequest sent = fixture.requests("PUT", kList).value(0);
        // The body is compared as text, so the order of its keys counts too. The network address
        // of the cover is passed through without an upload.
        QCOMPARE(ConsoleFixture::bodyOf(sent),
                 QStringLiteral(R"({"name":"新医院","areaName":"主院区","address":"新路2号",)"
                                R"("introduction":"新简介","cover":"https://cdn.example/n.png",)"
                                R"("geoArea":"c-4403"})"));
    }

    void editSendsAnEmptyGeoAreaAndTheCoverAddressUnchanged() {
        list->openEditForm("h-1");
        auto* form = topForm();
        QVERIFY(form);
        QVERIFY(form->editMode());
        QCOMPARE(form->title(), QStringLiteral("编辑医院信息"));
        QCOMPARE(form->name(), QStringLiteral("仁和医院"));
        form->setAreaName("西院");
        // No province or city was chosen, yet the form submits: an existing hospital may keep its
        // place. The create form refuses in the same situation.
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("修改成功"));

        const RecordedRequest sent = fixture.requests("POST", "/manager/hospital/h-1").value(0);
        QCOMPARE(
            ConsoleFixture::bodyOf(sent),
            QStringLiteral(R"({"name":"仁和医院","areaName":"西院","address":"仁和医院路1号",)"
                           R"("introduction":"仁和医院简介","cover":"https://cdn.example/a.png",)"
                           R"("geoArea":""})"));
        QCOMPARE(fixture.backend().requestCount(kUpload), 0);
        // Opening an edit form must not fetch the provinces by itself; they are loaded on request
        // through loadProvinces().
        QCOMPARE(fixture.backend().requestCount(kProvinces), 0);
    }

    // The back end may keep a cover as a stored picture name: the form shows
    // it from the back end and sends it back as it is, without an upload.
    void editKeepsAStoredCoverName() {
        fixture.answerSecured(
            "GET", kList, Json::array({hospitalJson("h-3", "人民医院", "主院区", "covers/c.png")}));
        fixture.answerSecured("POST", "/manager/hospital/h-3", nullptr, "修改成功");
        list->reload();
        // Waits for the new row itself, since h-1 stays listed until the reload is answered and
        // h-3 could not be opened before that.
        QTRY_COMPARE(list->rows()->value(0, "hospitalId").toString(), QStringLiteral("h-3"));
        list->openEditForm("h-3");
        auto* form = topForm();
        QVERIFY(form);
        // The address for display is resolved against the back end, while the stored value stays
        // relative. The body checked below must hold covers/c.png and not the full address.
        QCOMPARE(form->coverUrl(), fixture.backend().url("/covers/c.png"));
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("修改成功"));
        const Json body = Json::parse(
            fixture.requests("POST", "/manager/hospital/h-3").value(0).body.toStdString());
        QCOMPARE(toQString(body["cover"].get<std::string>()), QStringLiteral("covers/c.png"));
        QCOMPARE(fixture.backend().requestCount(kUpload), 0);
    }

    void aPickedFileIsUploadedFirst() {
        QTemporaryDir directory;
        QFile file(directory.filePath("封面.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture bytes");
        file.close();
        fixture.backend().answer(
            "POST", kUpload, 200,
            okEnvelope(Json::array(
                {{{"eTag", "e1"}, {"fileName", "covers/new.png"}, {"success", true}}})));

        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        form->pickCover(QUrl::fromLocalFile(file.fileName()));
        // Picking a file just shows the local picture. The upload waits for submit().
        QCOMPARE(form->coverUrl(), QUrl::fromLocalFile(file.fileName()));
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("添加成功"));

        const RecordedRequest upload = fixture.backend().requestsTo(kUpload).value(0);
        QCOMPARE(upload.parts.size(), 1);
        QCOMPARE(upload.parts[0].content, QByteArray("picture bytes"));
        const Json body = Json::parse(fixture.requests("PUT", kList).value(0).body.toStdString());
        // The back end answers with a bare file name, and the form sends the full image address
        // made from it. A cover that was stored earlier as a bare name is sent back as it was.
        QCOMPARE(toQString(body["cover"].get<std::string>()),
                 GlobalConfig::imageUri("covers/new.png"));
    }

    void coverProblems_data() {
        QTest::addColumn<QString>("problem");
        QTest::newRow("deleted cover") << "deleted";
        QTest::newRow("failed upload") << "upload fails";
        QTest::newRow("upload without file names") << "no names";
        QTest::newRow("unreadable file") << "unreadable";
    }
    void coverProblems() {
        QFETCH(QString, problem);
        QTemporaryDir directory;
        const QString path = directory.filePath("c.png");
        // In the unreadable row nothing is written, so the picked path points to a file that does
        // not exist. In the other rows the file is closed at the end of this block, before it is
        // picked.
        if (problem != "unreadable") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        if (problem == "upload fails")
            fixture.answerFailure("POST", kUpload, "文件太大");
        else
            fixture.answerPlain("POST", kUpload, nullptr);

        list->openEditForm("h-1");
        auto* form = topForm();
        QVERIFY(form);
        form->deleteCover();
        QCOMPARE(form->cover(), QString());
        if (problem != "deleted") form->pickCover(QUrl::fromLocalFile(path));
        // The result is not checked because the rows fail at different moments: a refusal by the
        // back end becomes known after submit() has returned.
        form->submit();
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), kCoverFailed);
        QVERIFY(!form->submitting());
        QCOMPARE(fixture.backend().requestCount("/manager/hospital/h-1"), 0);
        QCOMPARE(fixture.navigator().depth(), 2);  // the form stays open
    }

    void cancellingThePickerKeepsTheCover() {
        list->openEditForm("h-1");
        auto* form = topForm();
        QVERIFY(form);
        // An empty URL is what a cancelled picker delivers. It must not be taken for a deletion,
        // which has its own call, deleteCover().
        form->pickCover(QUrl());
        QCOMPARE(form->cover(), QStringLiteral("https://cdn.example/a.png"));
    }

    // A picked or deleted cover and a chosen province are edits as a typed
    // field is: leaving then asks; the cover put back is none.
    void aChangedCoverOrPlaceMakesTheFormDirty() {
        list->openEditForm("h-1");
        auto* form = topForm();
        QVERIFY(form);
        QSignalSpy dirtyChanged(form, &FormViewModel::dirtyChanged);
        QVERIFY(!form->dirty());
        form->deleteCover();
        QVERIFY(form->dirty());
        QVERIFY(!dirtyChanged.isEmpty());
        // Dirty is a comparison with the initial values, not a flag that stays set: putting the
        // original address back makes the form unchanged again.
        form->pickCover(QUrl("https://cdn.example/a.png"));
        QVERIFY(!form->dirty());

        CreateOrEditHospitalViewModel* created = openCreateForm();
        QVERIFY(!created->dirty());
        created->loadProvinces();
        QTRY_VERIFY(created->provinces()->count() > 0);
        created->chooseProvince(0);
        QVERIFY(created->dirty());
    }

    void choosingAnotherProvinceClearsTheCity() {
        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        QCOMPARE(form->cityText(), QStringLiteral("深圳市"));
        form->loadProvinces();
        // Loading the provinces again must keep the choice, so 广东省 at index 0 is still marked in
        // the new rows.
        QTRY_VERIFY(!form->provincesLoading());
        QVERIFY(form->provinces()->value(0, "chosen").toBool());
        QVERIFY(!form->provinces()->value(1, "chosen").toBool());
        form->chooseProvince(1);
        QVERIFY(!form->hasCity());
        QCOMPARE(form->provinceText(), QStringLiteral("北京市"));
        QCOMPARE(form->cityText(), QStringLiteral("请选择城市"));
        QCOMPARE(form->cities()->count(), 1);

        // A province is chosen and just the city is missing, but the refusal still uses the
        // province message.
        QVERIFY(!form->submit());
        QCOMPARE(ConsoleFixture::lastSnackBar(), kChooseProvince);
        QCOMPARE(fixture.requestCount("PUT", kList), 0);
    }

    void theCityNeedsAProvinceFirst() {
        CreateOrEditHospitalViewModel* form = openCreateForm();
        QCOMPARE(form->provinceText(), kChooseProvince);
        // This call does more than answer: when no province is chosen it also shows the snack bar
        // checked on the next line.
        QVERIFY(!form->canPickCity());
        QCOMPARE(ConsoleFixture::lastSnackBar(), kChooseProvince);
    }

    void theProvinceListIsAskedForEachTime() {
        fixture.answerFailure("GET", kProvinces, "服务异常");
        CreateOrEditHospitalViewModel* form = openCreateForm();
        form->loadProvinces();
        QVERIFY(form->provincesLoading());
        QTRY_VERIFY(!form->provincesLoading());
        QCOMPARE(form->provinces()->count(), 0);

        fixture.answerPlain("GET", kProvinces, provinces());
        form->loadProvinces();
        QTRY_VERIFY(!form->provincesLoading());
        QCOMPARE(form->provinces()->count(), 2);
        QCOMPARE(form->provinces()->value(1, "name").toString(), QStringLiteral("北京市"));
        // The failed and the successful load make two requests, so neither outcome is kept for the
        // next call.
        QCOMPARE(fixture.backend().requestCount(kProvinces), 2);
        // The session is signed in, yet this request must carry no token.
        QVERIFY(fixture.backend().requestsTo(kProvinces).last().header("Authorization").isEmpty());
    }

    void missingFieldsSendNothing_data() {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("error");
        QTest::newRow("name") << "name"
                              << "请输入医院名称";
        QTest::newRow("address") << "address"
                                 << "请输入医院地址";
        QTest::newRow("introduction") << "introduction"
                                      << "请输入医院简介";
    }
    void missingFieldsSendNothing() {
        QFETCH(QString, emptied);
        QFETCH(QString, error);
        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        // The column holds the name of a property, so one test body can empty any of the three
        // fields.
        form->setProperty(emptied.toLatin1().constData(), QString());
        QVERIFY(!form->submit());
        QCOMPARE(fixture.requestCount("PUT", kList), 0);
        // Every field shows its own state: the emptied one its error.
        for (const char* name : {"name", "address", "introduction"}) {
            // Builds the name of the matching field property, such as "nameField" from "name". A
            // refused submit marks the three fields as touched together, but the emptied one alone
            // has an error.
            auto* field =
                form->property((QByteArray(name) + "Field").constData()).value<FormField*>();
            QVERIFY(field->touched());
            QCOMPARE(field->error(), emptied == QLatin1String(name) ? error : QString());
        }
    }

    // Leaving the form while its cover uploads sends nothing, even when the
    // upload answers afterwards (during the closing animation, say).
    void leavingWhileTheCoverUploadsSendsNothing() {
        QTemporaryDir directory;
        QFile file(directory.filePath("c.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture bytes");
        file.close();
        std::promise<void> releaseUpload;
        // The handler below is copied with its captures, and a plain std::future cannot be copied,
        // so the shared kind is used.
        std::shared_future<void> released = releaseUpload.get_future().share();
        const QByteArray uploaded = okEnvelope(
            Json::array({{{"eTag", "e1"}, {"fileName", "covers/new.png"}, {"success", true}}}));
        fixture.backend().answerWith("POST", kUpload, [=](const RecordedRequest&) {
            // Holds the answer back until the test releases it. The limit of five seconds lets the
            // handler finish even when the test stops early.
            released.wait_for(std::chrono::seconds(5));
            return Answer{200, uploaded, "application/json", {}};
        });

        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        form->pickCover(QUrl::fromLocalFile(file.fileName()));
        QVERIFY(form->submit());
        // The form may be left only once the upload has reached the back end; otherwise the test
        // would not cover leaving in the middle of it.
        QVERIFY(fixture.backend().waitForRequests(fixture.backend().requestCount() + 1));
        QCOMPARE(fixture.backend().requests().last().path, kUpload);
        fixture.navigator().pop();
        releaseUpload.set_value();
        QVERIFY(fixture.staysQuiet(500));
        QCOMPARE(fixture.requestCount("PUT", kList), 0);
        // The single GET is the load made in init(): nothing was saved, so the list has no reason
        // to reload.
        QCOMPARE(fixture.requestCount("GET", kList), 1);
    }

    // A large cover shows how far its upload has gone, only ever forwards up
    // to 100, takes no second submit meanwhile, and stops showing it when the
    // upload ends, whether the back end took the picture or refused it.
    void aLargeCoverShowsItsUploadProgress_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snackBar");
        QTest::addColumn<int>("hospitalsSent");
        QTest::newRow("uploaded") << 200 << QStringLiteral("添加成功") << 1;
        QTest::newRow("refused") << 413 << kCoverFailed << 0;
    }
    void aLargeCoverShowsItsUploadProgress() {
        QFETCH(int, status);
        QFETCH(QString, snackBar);
        QFETCH(int, hospitalsSent);
        QTemporaryDir directory;
        QFile file(directory.filePath("large.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four MiB is large enough for the upload to go out in several steps, which the check for
        // intermediate percentages relies on.
        QVERIFY(file.write(QByteArray(4 * 1024 * 1024, 'p')) > 0);
        file.close();
        // The answer waits until the test has looked at the finished upload.
        std::promise<void> releaseUpload;
        std::shared_future<void> released = releaseUpload.get_future().share();
        // A failed check returns from the test early. The guard then releases the handler, which
        // would otherwise wait out its ten seconds.
        auto release = qScopeGuard([&] {
            try {
                // set_value() throws when called a second time, and an exception must not leave
                // the guard while the test is being unwound.
                releaseUpload.set_value();
            } catch (const std::future_error&) {  // released already
            }
        });
        const QByteArray body =
            status == 200
                ? okEnvelope(Json::array(
                      {{{"eTag", "e1"}, {"fileName", "covers/large.png"}, {"success", true}}}))
                : errorEnvelope(status, QStringLiteral("单张图片不能超过 10 MB"));
        fixture.backend().answerWith("POST", kUpload, [=](const RecordedRequest&) {
            released.wait_for(std::chrono::seconds(10));
            return Answer{status, body, "application/json", {}};
        });

        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        form->pickCover(QUrl::fromLocalFile(file.fileName()));
        // -1 means that no upload is being shown. The recording connection is made after this
        // check, so the first recorded value should be the 0 set by submit().
        QCOMPARE(form->uploadPercent(), -1);
        QList<int> percents;
        connect(form, &FormViewModel::uploadPercentChanged, this,
                [&percents, form] { percents << form->uploadPercent(); });
        QVERIFY(form->submit());
        QCOMPARE(form->uploadPercent(), 0);
        // 100 means that the bytes have gone out, not that the picture was accepted: the answer is
        // still held back here, and the form still counts as submitting.
        QTRY_COMPARE(form->uploadPercent(), 100);
        QVERIFY(form->submitting());
        QVERIFY(!form->submit());

        release.dismiss();
        releaseUpload.set_value();
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), snackBar);
        // A typical record is 0, 40, 100, -1. The last entry hides the progress, the one before it
        // is 100, and at least four entries prove that a step in between was shown.
        QCOMPARE(percents.value(percents.size() - 1), -1);
        QCOMPARE(percents.first(), 0);
        QCOMPARE(percents.value(percents.size() - 2), 100);
        QVERIFY2(percents.size() >= 4, "no step between 0 and 100 was shown");
        const auto shown = percents.cbegin() + (percents.size() - 1);
        // The search covers the values before the closing -1 and stops at a pair where the first
        // is not smaller than the second. Finding none means strictly rising values; 0, 40, 40,
        // 100 would fail at the repeated 40.
        QVERIFY(std::adjacent_find(percents.cbegin(), shown, std::greater_equal<int>()) == shown);
        QTRY_COMPARE(fixture.requestCount("PUT", kList), hospitalsSent);
        // The press during the upload sent nothing more. (Counted only now:
        // the last byte gone out is not yet the request read by the server.)
        QCOMPARE(fixture.backend().requestCount(kUpload), 1);
        QTRY_COMPARE(fixture.navigator().depth(), hospitalsSent == 1 ? 1 : 2);
        // After a refusal the form remains open and must accept another submit. After a success it
        // has left the navigator, so it is not touched here.
        if (hospitalsSent == 0) QVERIFY(!form->submitting());
    }

    // After a success the form takes no further submit, however often pressed.
    void aSavedHospitalIsSentOnce() {
        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        // The form may be destroyed once it closes. QPointer then turns null, and the last press
        // is tried just while the object still exists.
        QPointer<CreateOrEditHospitalViewModel> guard(form);
        QSignalSpy closed(form, &FormViewModel::closeRequested);
        QVERIFY(form->submit());
        QVERIFY(!form->submit());
        QVERIFY(closed.wait());
        if (guard) QVERIFY(!guard->submit());
        QTRY_COMPARE(fixture.requestCount("GET", kList), 2);  // the list's reload
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("PUT", kList), 1);
    }

    // A request still running when the form is left still reaches the list,
    // which reloads; the form itself is gone and is not touched.
    void leavingTheFormEarlyStillReportsToTheList() {
        CreateOrEditHospitalViewModel* form = openCreateForm();
        fillCreateForm(form);
        QVERIFY(form->submit());
        // Here the PUT is already under way when the form goes, so the save completes and the list
        // reloads. With an upload still running, leaving stops the hospital from being sent.
        fixture.navigator().pop();
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("添加成功"));
        QTRY_COMPARE(fixture.requestCount("GET", kList), 2);
        QCOMPARE(fixture.navigator().depth(), 1);
    }

  private:
    // Gives null when the page on top is of another type. The helpers from here on are not slots,
    // so Qt Test does not run them as tests.
    CreateOrEditHospitalViewModel* topForm() {
        return qobject_cast<CreateOrEditHospitalViewModel*>(fixture.navigator().topViewModel());
    }

    CreateOrEditHospitalViewModel* openCreateForm() {
        list->openCreateForm();
        CreateOrEditHospitalViewModel* form = topForm();
        // QVERIFY expands to a plain return and cannot be used in a function that returns a value,
        // so a form that did not open ends the program here.
        if (!form) qFatal("the create form did not open");
        if (form->editMode()) qFatal("the create form opened in edit mode");
        return form;
    }

    // Every field but the campus, a network cover, 广东省 and 深圳市.
    void fillCreateForm(CreateOrEditHospitalViewModel* form) {
        form->setName("新医院");
        form->setAddress("新路2号");
        form->setIntroduction("新简介");
        form->pickCover(QUrl("https://cdn.example/n.png"));
        // The order is fixed: the provinces must have arrived before one can be chosen by index,
        // and the cities offered depend on that choice.
        form->loadProvinces();
        QTRY_VERIFY(!form->provincesLoading());
        form->chooseProvince(0);
        QVERIFY(form->canPickCity());
        // Index 1 counts within the cities of 广东省, which gives 深圳市 and c-4403 as the geoArea of
        // the request.
        form->chooseCity(1);
        QVERIFY(form->cities()->value(1, "chosen").toBool());
    }

    ConsoleFixture fixture;
    // Declared after the fixture, so it is destroyed first, since members are destroyed in reverse
    // order of declaration.
    std::unique_ptr<HospitalFragmentViewModel> list;
};

AGENT_TEST_MAIN(HospitalFormTest, Core)
#include "hospital_form_test.moc"
