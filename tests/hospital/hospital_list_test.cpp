// The hospital list page against the HTTPS fake back end: rows, reload
// triggers, deletion, and the forms and details page it opens.
#include <QSignalSpy>
#include <QTest>
#include <future>

#include "console_fixture.h"
#include "global_config.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "hospital_samples.h"
#include "route_config.h"
#include "secure_reply.h"
#include "test_main.h"

using namespace agent;

namespace {

// Reading the list and creating a hospital share this path and differ in the method, GET or PUT,
// so the tests count requests by method and path together. One hospital's own path adds its id, as
// in /manager/hospital/h-2.
const QString kList = QStringLiteral("/manager/hospital/");

// The two covers differ on purpose: the first is a bare stored name, the second a full address.
// Tests rely on the order and on the ids h-1 and h-2.
Json twoHospitals() {
    return Json::array({hospitalJson("h-1", "仁和医院", "主院区", "covers/a.png"),
                        hospitalJson("h-2", "协和医院", "东院", "https://cdn.example/b.png")});
}

}  // namespace

// One fixture serves the whole class: it is set up once, and init() brings it back to a known
// state before each test. Tests register their answers first and make the page afterwards, because
// constructing the page already starts the list request.
class HospitalListTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // The reset has to come first, since signing in and pushing a page build on the fresh state.
    // The page pushed here counts as depth 1 in the navigator, which formResultsReload relies on.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-h"));
        fixture.pushFirstPage();
    }

    void rowsShowTitleAddressAndCover() {
        fixture.answerSecured("GET", kList, twoHospitals());
        HospitalFragmentViewModel page;
        QVERIFY(page.loading());
        QTRY_VERIFY(!page.loading());

        KeyedListModel& rows = *page.rows();
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.value(0, "title").toString(), QStringLiteral("仁和医院(主院区)"));
        QCOMPARE(rows.value(0, "subtitle").toString(), QStringLiteral("仁和医院路1号"));
        // A stored name is loaded from the back end's root, an address as it is.
        QCOMPARE(rows.value(0, "coverUrl").toUrl(), fixture.backend().url("/covers/a.png"));
        QCOMPARE(rows.value(1, "coverUrl").toUrl(), QUrl("https://cdn.example/b.png"));
        QCOMPARE(rows.value(1, "title").toString(), QStringLiteral("协和医院(东院)"));
        // The delete dialog names the row's hospital as its title does.
        QCOMPARE(page.deleteQuestion(rows.value(1, "hospitalId").toString()),
                 QStringLiteral("将删除“协和医院(东院)”，它的科室和医生也会一并删除。"));
        // An id that matches no row gives an empty question rather than a sentence without a name.
        QCOMPARE(page.deleteQuestion(QStringLiteral("no-such-row")), QString());
    }

    // A failed load says so in the list area, with a retry; it is no empty list.
    void aFailedLoadShowsItsMessageAndRetries() {
        // The failure belongs in the list area alone, so the test also checks that no snack bar
        // repeats it.
        fixture.answerFailure("GET", kList, "服务异常");
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());
        QCOMPARE(page.failureText(), QStringLiteral("服务异常"));
        QVERIFY(!page.empty());
        QCOMPARE(page.rows()->count(), 0);
        QCOMPARE(ConsoleFixture::lastSnackBar(), QString());

        // Retrying asks again, spinning meanwhile.
        fixture.answerSecured("GET", kList, twoHospitals());
        page.reload();
        // Both checks hold right after reload() returns, before the event loop has run: the
        // spinner starts and the old message goes with the call itself, not with the answer.
        QVERIFY(page.loading());
        QCOMPARE(page.failureText(), QString());
        QTRY_COMPARE(page.rows()->count(), 2);
        QVERIFY(!page.loading());
        QVERIFY(!page.empty());
    }

    // A load that ends with an error (an answer without the envelope) stops
    // the spinner and shows the busy message.
    void aLoadEndingWithAnErrorLeavesNoSpinner() {
        // The status is 200, so it is the body alone that makes this load fail.
        fixture.backend().answer("GET", kList, 200, "<html>busy</html>", "text/html");
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());
        QCOMPARE(page.failureText(), Resp::busy().message);
        QCOMPARE(page.rows()->count(), 0);
    }

    // A failed reload keeps the rows it had, and says so.
    void aFailedReloadKeepsTheRows() {
        fixture.answerSecured("GET", kList, twoHospitals());
        HospitalFragmentViewModel page;
        QTRY_COMPARE(page.rows()->count(), 2);
        fixture.answerFailure("GET", kList, "服务异常");
        // The row count is 2 before and after the reload, so waiting for it would prove nothing.
        // The spy tells when the answer has been handled, and it must exist before reload() so
        // that the signal is not missed.
        QSignalSpy answered(&page, &ListPageViewModel::answered);
        page.reload();
        QVERIFY(answered.wait());
        QCOMPARE(page.rows()->count(), 2);
        QCOMPARE(page.failureText(), QStringLiteral("服务异常"));
    }

    void anEmptyListSaysSo() {
        // A successful answer without rows is what makes the page empty; after a failed load
        // empty() stays false although there are no rows either.
        fixture.answerSecured("GET", kList, Json::array());
        HospitalFragmentViewModel page;
        QTRY_VERIFY(page.empty());
        QVERIFY(!page.emptyText().isEmpty());
        QCOMPARE(page.failureText(), QString());
        QVERIFY(!page.loading());
    }

    // The page follows the request it started last: a slow older answer
    // arriving after a newer one is dropped.
    void anOlderAnswerArrivingLateIsDropped() {
        // The handler below captures by copy. A promise cannot be copied, so the handler gets a
        // shared_future, while the promise stays with the test to release the first answer.
        std::promise<void> releaseFirst;
        std::shared_future<void> released = releaseFirst.get_future().share();
        auto calls = std::make_shared<std::atomic<int>>(0);
        const QByteArray older = securedOkBody(
            Json::array({hospitalJson("h-old", "旧医院", "主院区")}), fixture.sharedKey());
        const QByteArray newer = securedOkBody(twoHospitals(), fixture.sharedKey());
        // fetch_add returns the count before the addition: 0 for the first request, which is held
        // back with the older list, and 1 for the reload, which gets the newer list at once. The
        // counter sits behind a shared_ptr so that the handler's copy and the test see the same
        // number.
        fixture.backend().answerWith("GET", kList, [=](const RecordedRequest&) {
            if (calls->fetch_add(1) == 0) {
                // The limit keeps the handler from blocking for good if the release does not come.
                released.wait_for(std::chrono::seconds(5));
                return Answer{200, older, "application/json", {}};
            }
            return Answer{200, newer, "application/json", {}};
        });
        HospitalFragmentViewModel page;
        // The first request must have reached the back end before the reload starts, or the two
        // could arrive in the other order and swap their answers.
        QVERIFY(fixture.backend().waitForRequests(1));
        page.reload();
        QTRY_COMPARE(page.rows()->count(), 2);

        // Made after the newer rows are in, so the spy records just what the late answer would
        // insert.
        QSignalSpy rows(page.rows(), &QAbstractItemModel::rowsInserted);
        releaseFirst.set_value();
        // The older answer reaches the client and is dropped there.
        QTRY_COMPARE(calls->load(), 2);
        // wait() returns false when 300 ms pass without an insertion, and that is the expected
        // outcome.
        QVERIFY(!rows.wait(300));
        QCOMPARE(page.rows()->count(), 2);
        QCOMPARE(page.rows()->value(0, "hospitalId").toString(), QStringLiteral("h-1"));
    }

    void incompleteRecordsAreLeftOut() {
        Json list = twoHospitals();
        // Without its cover h-1 is incomplete. The record is skipped on its own and does not fail
        // the load, so h-2 becomes row 0.
        list[0].erase("cover");
        fixture.answerSecured("GET", kList, list);
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());
        QCOMPARE(page.rows()->count(), 1);
        QCOMPARE(page.rows()->value(0, "hospitalId").toString(), QStringLiteral("h-2"));
    }

    void aReloadKeepsTheOldListUntilTheNewOneIsIn() {
        fixture.answerSecured("GET", kList, Json::array());
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());
        fixture.answerSecured("GET", kList, twoHospitals());
        QSignalSpy answered(&page, &ListPageViewModel::answered);
        page.reload();
        QCOMPARE(page.rows()->count(), 0);  // the old list stays meanwhile
        QVERIFY(answered.wait());
        QCOMPARE(page.rows()->count(), 2);
    }

    // listRequests includes the load made when the page opens: 2 means that load and one reload, 1
    // means no reload.
    void deleting_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("snackBar");
        QTest::addColumn<int>("listRequests");
        QTest::newRow("success reloads") << true << "删除成功" << 2;
        QTest::newRow("failure shows the back end's message") << false << "医院下还有科室" << 1;
    }
    void deleting() {
        QFETCH(bool, succeeds);
        QFETCH(QString, snackBar);
        QFETCH(int, listRequests);
        fixture.answerSecured("GET", kList, twoHospitals());
        if (succeeds)
            fixture.answerSecured("DELETE", "/manager/hospital/h-2", nullptr, "已删除");
        else
            fixture.answerFailure("DELETE", "/manager/hospital/h-2", "医院下还有科室");
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());

        page.deleteHospital("h-2");
        // On success the page shows its own text, not the "已删除" of the answer; on failure it
        // passes on the back end's message.
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), snackBar);
        QTRY_COMPARE(fixture.requestCount("GET", kList), listRequests);
        const RecordedRequest deletion =
            fixture.backend().requestsTo("/manager/hospital/h-2").value(0);
        QCOMPARE(deletion.method, QStringLiteral("DELETE"));
        QCOMPARE(ConsoleFixture::bodyOf(deletion), QString());
        QCOMPARE(page.rows()->count(), 2);  // a failure keeps the list as it was
    }

    void closingTheDetailsPageReloads() {
        fixture.answerSecured("GET", kList, twoHospitals());
        // The details page loads its departments from here, so the answer must be in place before
        // openDetails().
        fixture.answerPlain("GET", "/manager/department/h-1/doctors", Json::array());
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());

        page.openDetails("h-1");
        QCOMPARE(fixture.navigator().routeNames().last(), kHospitalRoute);
        auto* details = qobject_cast<HospitalDetailsViewModel*>(fixture.navigator().topViewModel());
        QVERIFY(details);
        QCOMPARE(details->title(), QStringLiteral("仁和医院(主院区)"));
        // Opening the details does not reload the list; the second request comes from the pop
        // below.
        QCOMPARE(fixture.requestCount("GET", kList), 1);

        fixture.navigator().pop();
        QTRY_COMPARE(fixture.requestCount("GET", kList), 2);
    }

    // Create reloads only after a success, edit after any answer.
    void formResultsReload_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("listRequests");
        QTest::newRow("create succeeds") << false << true << 2;
        QTest::newRow("create fails") << false << false << 1;
        QTest::newRow("edit succeeds") << true << true << 2;
        QTest::newRow("edit fails") << true << false << 2;
    }
    void formResultsReload() {
        QFETCH(bool, edit);
        QFETCH(bool, succeeds);
        QFETCH(int, listRequests);
        fixture.answerSecured("GET", kList, twoHospitals());
        fixture.answerPlain("GET", "/api/geo_area/provincesCities",
                            Json::parse(R"([{"name":"广东省","id":"p-44","cities":[
                                {"name":"广州市","id":"c-4401","province":"p-44"}]}])"));
        // Creating sends PUT to the list's path, editing sends POST to the hospital's own path.
        // The answer is registered for that pair alone, so a form using the other one would not
        // get it.
        const QString method = edit ? "POST" : "PUT";
        const QString path = edit ? "/manager/hospital/h-2" : kList;
        if (succeeds)
            fixture.answerSecured(method, path, nullptr, "保存成功");
        else
            fixture.answerFailure(method, path, "名称重复");
        HospitalFragmentViewModel page;
        QTRY_VERIFY(!page.loading());

        if (edit)
            page.openEditForm("h-2");
        else
            page.openCreateForm();
        auto* form =
            qobject_cast<CreateOrEditHospitalViewModel*>(fixture.navigator().topViewModel());
        QVERIFY(form);
        QCOMPARE(form->editMode(), edit);
        // An edit form is already filled from its row and can be submitted as it is. A new one
        // needs these fields and a place; the area name is left out because the form brings a
        // default.
        if (!edit) {
            form->setName("新医院");
            form->setAddress("新路2号");
            form->setIntroduction("新简介");
            form->pickCover(QUrl("https://cdn.example/new.png"));
            form->loadProvinces();
            // chooseProvince() takes an index into the loaded provinces and chooseCity() one into
            // that province's cities, so the list must be in first. Index 0 twice picks 广东省, then
            // 广州市.
            QTRY_VERIFY(!form->provincesLoading());
            form->chooseProvince(0);
            form->chooseCity(0);
        }
        QVERIFY(form->submit());

        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), succeeds ? "保存成功" : "名称重复");
        QTRY_COMPARE(fixture.requestCount("GET", kList), listRequests);
        // No further reload follows.
        QVERIFY(fixture.staysQuiet());
        // A successful form closes itself; a failed one stays open.
        QCOMPARE(fixture.navigator().depth(), succeeds ? 1 : 2);
    }

  private:
    ConsoleFixture fixture;
};

AGENT_TEST_MAIN(HospitalListTest, Core)
#include "hospital_list_test.moc"
