// The hospital details page against the HTTPS fake back end: department
// tabs, the department and doctor sheets, deletions and the hospital edit.
#include <QSignalSpy>
#include <QTest>

#include "console_fixture.h"
#include "entity/hospital_response_entity.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/department/create_or_edit_department_view_model.h"
#include "hospital/department/create_or_edit_doctor_view_model.h"
#include "hospital/department/department_fragment_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "hospital_samples.h"
#include "json/json_convert.h"
#include "log_capture.h"
#include "route_config.h"
#include "test_main.h"

using namespace agent;

namespace {

// Drives the hospital details page and the forms it opens against a fake back end, then compares
// list models, snack bars and recorded requests. The tests build the page for hospital h-1 and let
// the event loop run until the departments arrive, because loading is asynchronous. Department and
// doctor forms are taken from the argument of a signal, the hospital form from the top of the
// navigator. One fixture is shared by the tests, so init() brings it back to a known state, and a
// different answer must be in place before the load that should receive it.
const QString kDepartments = QStringLiteral("/manager/department/h-1/doctors");

// 内科 with two doctors, 外科 without.
Json departments() {
    // The tests address these records by position: index 0 is 内科, index 1 is 外科. Fees are in cents
    // beside their decimal text, so 19998 goes with "199.98". 外科 has no doctors because the
    // deletion test needs a department that may be deleted.
    return Json::parse(R"([
        {"id":"d-in","name":"内科","doctors":[
            {"id":"doc-1","name":"王医生","fee":20000,"feeText":"200"},
            {"id":"doc-2","name":"李医生","fee":19998,"feeText":"199.98"}]},
        {"id":"d-out","name":"外科","doctors":[]}])");
}

// The entity is converted from a JSON record instead of being filled field by field. Its id h-1
// must agree with kDepartments and the request paths in the tests.
HospitalResponseEntity hospital() {
    return *jsonConvert().convert<HospitalResponseEntity>(
        hospitalJson("h-1", "仁和医院", "东院", "https://cdn.example/a.png"));
}

}  // namespace

class HospitalDetailsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Qt Test runs this before each test function and again before each data row. The tests count
    // requests from zero, so nothing may be left over from the previous one.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-h"));
        // This page is depth 1 of the navigator. Tests that build the details page directly do not
        // push it, so depth 2 there means that the hospital form is open.
        fixture.pushFirstPage();
        // This is the default list. A test changes it by answering the same path again, either
        // before building the page or before a reload.
        fixture.answerPlain("GET", kDepartments, departments());
    }

    void theRouteMakesThePageFromItsHospital() {
        fixture.navigator().pushNamed(kHospitalRoute, QVariant::fromValue(hospital()));
        auto* details = qobject_cast<HospitalDetailsViewModel*>(fixture.navigator().topViewModel());
        QVERIFY(details);
        // The title is the name followed by the campus in ASCII parentheses: 仁和医院 and 东院 give
        // 仁和医院(东院).
        QCOMPARE(details->title(), QStringLiteral("仁和医院(东院)"));
        QCOMPARE(details->address(), QStringLiteral("仁和医院路1号"));
        QTRY_COMPARE(details->departments()->count(), 2);
    }

    void tabsFollowTheDepartments() {
        HospitalDetailsViewModel details(hospital());
        // The constructor starts the load but cannot have the answer yet. The tabs appear once
        // QTRY_COMPARE lets the event loop run, so the count is 0 here and 2 on the next line.
        QCOMPARE(details.departments()->count(), 0);
        QTRY_COMPARE(details.departments()->count(), 2);
        QCOMPARE(details.departments()->value(1, "name").toString(), QStringLiteral("外科"));
        DepartmentFragmentViewModel* internal = details.departmentPages().at(0);
        QCOMPARE(internal->doctors()->count(), 2);
        QCOMPARE(internal->doctors()->value(1, "title").toString(), QStringLiteral("李医生"));
        // The price is the record's feeText behind a ￥ sign. The sample records carry no visiting
        // hours, so that part of the text does not come from them.
        QCOMPARE(internal->doctors()->value(1, "subtitle").toString(),
                 QStringLiteral("挂号费:￥199.98 出诊时间: 08:30-16:30"));
        // The question puts 医生 after the whole stored name, which is why 王医生 appears as 王医生医生.
        QCOMPARE(internal->doctors()->value(0, "deleteQuestion").toString(),
                 QStringLiteral("是否删除王医生医生的信息？"));
    }

    // Two departments sharing an id are two tabs with a page each, and of
    // two doctors sharing an id each row edits its own.
    void repeatedIdsKeepEachDepartmentAndDoctorApart() {
        fixture.answerPlain("GET", kDepartments, Json::parse(R"([
            {"id":"d-in","name":"内科","doctors":[
                {"id":"doc-1","name":"王医生","fee":20000,"feeText":"200"},
                {"id":"doc-1","name":"李医生","fee":19998,"feeText":"199.98"}]},
            {"id":"d-in","name":"外科","doctors":[]}])"));
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        const QList<DepartmentFragmentViewModel*> pages = details.departmentPages();
        // Comparing the pointers shows that the second d-in got a page of its own and not the page
        // already made for the first.
        QVERIFY(pages.at(0) && pages.at(1) && pages.at(0) != pages.at(1));
        QCOMPARE(pages.at(0)->name(), QStringLiteral("内科"));
        QCOMPARE(pages.at(1)->name(), QStringLiteral("外科"));

        QSignalSpy opened(&details, &HospitalDetailsViewModel::doctorFormRequested);
        DepartmentFragmentViewModel* internal = pages.at(0);
        // The id doc-1 would fit both rows, so the row is named by its model key. Where ids are
        // unique the plain id serves as the key, as in doctorForms().
        internal->editDoctor(internal->doctors()->keyAt(1));
        QCOMPARE(opened.size(), 1);
        // at(0).at(0) is the first argument of the first emission, which carries the form. The
        // signal is emitted during editDoctor(), so no wait is needed.
        auto* form = opened.at(0).at(0).value<CreateOrEditDoctorViewModel*>();
        QCOMPARE(form->nameField()->text(), QStringLiteral("李医生"));
        form->discard();
    }

    void aHospitalWithoutDepartmentsHasNoTabs() {
        fixture.answerPlain("GET", kDepartments, Json::array());
        HospitalDetailsViewModel details(hospital());
        // The count is 0 both before and after an empty answer, so waiting for it would prove
        // nothing. The test waits for the answered signal instead and then checks the state.
        QSignalSpy shown(&details, &ListPageViewModel::answered);
        QVERIFY(shown.wait());
        QCOMPARE(details.departments()->count(), 0);
        QVERIFY(details.empty());
        QVERIFY(details.departmentPages().isEmpty());
        // Adding a department still works.
        QSignalSpy opened(&details, &HospitalDetailsViewModel::departmentFormRequested);
        details.addDepartment();
        QCOMPARE(opened.size(), 1);
    }

    // After a reload the selected tab stays on its department, or, when that
    // is gone, at the same place.
    void theSelectedTabFollowsItsDepartment() {
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        details.setCurrentIndex(1);  // 外科

        Json moved = departments();
        // The new department goes in front, giving d-eye, d-in, d-out. 外科 moves from index 1 to 2,
        // and the selection has to move with it.
        moved.insert(moved.begin(), Json::parse(R"({"id":"d-eye","name":"眼科","doctors":[]})"));
        fixture.answerPlain("GET", kDepartments, moved);
        details.loadDepartmentData();
        QTRY_COMPARE(details.departments()->count(), 3);
        QCOMPARE(details.currentIndex(), 2);

        // This removes 外科, the selected department, from index 2. Two tabs remain with indexes 0
        // and 1, so the same place no longer exists and the selection ends on the last tab, 1.
        moved.erase(2);
        fixture.answerPlain("GET", kDepartments, moved);
        details.loadDepartmentData();
        // Both reloads change the number of tabs, from 2 to 3 and back to 2, so waiting for the
        // count also waits for the new answer to be applied.
        QTRY_COMPARE(details.departments()->count(), 2);
        QCOMPARE(details.currentIndex(), 1);
    }

    void onlyADepartmentWithoutDoctorsCanBeDeleted() {
        fixture.answerSecured("DELETE", "/manager/department/h-1/d-out", nullptr, "科室已删除");
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        DepartmentFragmentViewModel* internal = details.departmentPages().at(0);
        DepartmentFragmentViewModel* surgery = details.departmentPages().at(1);
        QVERIFY(!internal->canDeleteDepartment());
        QVERIFY(surgery->canDeleteDepartment());
        QCOMPARE(surgery->deleteQuestion(), QStringLiteral("将删除科室“外科”。"));

        // 内科 still has doctors, so this call must send nothing. It comes before the permitted
        // deletion, and the request count for d-in is checked after that deletion has been
        // answered.
        internal->deleteDepartment();
        surgery->deleteDepartment();
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("科室已删除"));
        QCOMPARE(fixture.requestCount("DELETE", "/manager/department/h-1/d-in"), 0);
        // value(0) yields a default-constructed request when the list is empty, so a missing
        // request shows up as a failed comparison and not as an out-of-range access.
        const RecordedRequest deletion =
            fixture.requests("DELETE", "/manager/department/h-1/d-out").value(0);
        // Deleting a department sends an empty JSON object, whereas deleting a doctor, tested
        // below, sends no body.
        QCOMPARE(ConsoleFixture::bodyOf(deletion), QStringLiteral("{}"));
        // The two loads are the one made by the page's constructor and the reload after the
        // deletion.
        QTRY_COMPARE(fixture.requestCount("GET", kDepartments), 2);
    }

    void deletingADoctor_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("snackBar");
        // Counts the department requests over the whole test: the first load alone makes 1, and
        // the reload after a successful deletion makes 2.
        QTest::addColumn<int>("departmentLoads");
        QTest::newRow("success reloads") << true << "医生已删除" << 2;
        QTest::newRow("failure keeps the tabs") << false << "医生有预约" << 1;
    }
    void deletingADoctor() {
        QFETCH(bool, succeeds);
        QFETCH(QString, snackBar);
        QFETCH(int, departmentLoads);
        const QString path = QStringLiteral("/manager/doctor/h-1/d-in/doc-2");
        if (succeeds)
            fixture.answerSecured("DELETE", path, nullptr, snackBar);
        else
            fixture.answerFailure("DELETE", path, snackBar);
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        DepartmentFragmentViewModel* internal = details.departmentPages().at(0);
        // What the back end lists once the doctor is gone.
        Json after = departments();
        // The shorter list is installed after the first load has arrived. Installed earlier, it
        // would already lack doc-2 when the page opens, and the deletion would change nothing
        // visible.
        if (succeeds) {
            after[0]["doctors"].erase(1);
            fixture.answerPlain("GET", kDepartments, after);
        }

        internal->deleteDoctor("doc-2");
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), snackBar);
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("DELETE", path).value(0)), QString());
        QTRY_COMPARE(fixture.requestCount("GET", kDepartments), departmentLoads);
        // The tab keeps its page; the page shows the reloaded doctors.
        QTRY_COMPARE(internal->doctors()->count(), succeeds ? 1 : 2);
        // The reload must update the existing page object. The pointer taken before the deletion
        // is still used here to read the new doctors.
        QCOMPARE(details.departmentPages().at(0), internal);
        QCOMPARE(internal->doctors()->value(0, "doctorId").toString(), QStringLiteral("doc-1"));
    }

    // One incomplete doctor record drops only that record, logged once; its
    // department keeps its tab and its other doctors.
    void anIncompleteDoctorDropsOnlyItself() {
        Json list = departments();
        // Removes feeText from doc-2, the second doctor of 内科. The record fails to convert without
        // it, so doc-1 alone should remain.
        list[0]["doctors"][1].erase("feeText");
        fixture.answerPlain("GET", kDepartments, list);
        // Capturing starts before the page exists, so a message logged while the answer is
        // converted cannot be missed.
        const LogCapture log;
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        DepartmentFragmentViewModel* internal = details.departmentPages().at(0);
        QCOMPARE(internal->doctors()->count(), 1);
        QCOMPARE(internal->doctors()->value(0, "doctorId").toString(), QStringLiteral("doc-1"));
        QCOMPARE(log.count(QStringLiteral("DepartmentRespondDoctors")), 1);
        QVERIFY(log.contains(QStringLiteral("feeText")));
    }

    void addingADepartment() {
        // Creating uses PUT on a path that ends in a slash with no id. The deletion paths add the
        // id of the department at that place.
        fixture.answerSecured("PUT", "/manager/department/h-1/", nullptr, "添加成功");
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        QSignalSpy opened(&details, &HospitalDetailsViewModel::departmentFormRequested);
        details.addDepartment();
        QCOMPARE(opened.size(), 1);
        auto* form = opened.at(0).at(0).value<CreateOrEditDepartmentViewModel*>();
        QVERIFY(form);
        QCOMPARE(form->heading(), QStringLiteral("添加科室信息"));
        QSignalSpy closed(form, &FormViewModel::closeRequested);

        // A refused submit returns false and puts the message on the field itself. The form stays
        // usable, so the same object is filled in and submitted below.
        QVERIFY(!form->submit());  // no name yet
        QCOMPARE(form->nameField()->error(), QStringLiteral("请输入科室名称"));
        form->setName("骨科");
        QVERIFY(form->submit());
        QVERIFY(closed.wait());
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("添加成功"));
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("PUT", "/manager/department/h-1/")[0]),
                 QStringLiteral(R"({"name":"骨科"})"));
        QTRY_COMPARE(fixture.requestCount("GET", kDepartments), 2);
    }

    // Adding sends the typed amount in exact cents; editing starts from the
    // stored fee and sends it back unchanged.
    void doctorForms_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typedFee");  // "" keeps the initial text
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("add 199.98") << false << "199.98"
                                    << "PUT"
                                    << "/manager/doctor/h-1/d-in/"
                                    << R"({"name":"赵医生","fee":19998})";
        // In binary floating point 0.29 * 100 is 28.999999999999996, which plain truncation would
        // turn into 28. The expected body holds 29.
        QTest::newRow("add 0.29") << false << "0.29"
                                  << "PUT"
                                  << "/manager/doctor/h-1/d-in/"
                                  << R"({"name":"赵医生","fee":29})";
        // Another amount that falls just below the whole number: 19.99 * 100 gives
        // 1998.9999999999998, and 1999 must be sent.
        QTest::newRow("add 19.99") << false << "19.99"
                                   << "PUT"
                                   << "/manager/doctor/h-1/d-in/"
                                   << R"({"name":"赵医生","fee":1999})";
        QTest::newRow("edit unchanged 200.0") << true << ""
                                              << "POST"
                                              << "/manager/doctor/h-1/d-in/doc-1"
                                              << R"({"name":"王医生","fee":20000})";
    }
    void doctorForms() {
        QFETCH(bool, edit);
        QFETCH(QString, typedFee);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        fixture.answerSecured(method, path, nullptr, "保存成功");
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        QSignalSpy opened(&details, &HospitalDetailsViewModel::doctorFormRequested);
        DepartmentFragmentViewModel* internal = details.departmentPages().at(0);
        if (edit)
            internal->editDoctor("doc-1");
        else
            internal->addDoctor();
        QCOMPARE(opened.size(), 1);
        auto* form = opened.at(0).at(0).value<CreateOrEditDoctorViewModel*>();
        QVERIFY(form);
        QCOMPARE(form->heading(),
                 edit ? QStringLiteral("编辑医生信息") : QStringLiteral("添加医生信息"));
        // The form makes its own text from the cents and does not use the record's feeText: 20000
        // shows as "200.0", although the record says "200". A new doctor starts at "0.0".
        QCOMPARE(form->feeText(), edit ? QStringLiteral("200.0") : QStringLiteral("0.0"));
        if (!edit) {
            QVERIFY(!form->submit());  // no name, and a fee of 0.0
            form->setName("赵医生");
        }
        if (!typedFee.isEmpty()) form->setFeeText(typedFee);
        QSignalSpy closed(form, &FormViewModel::closeRequested);
        // True means that the form accepted the input and began sending. Whether the back end
        // saved it is known later, when closeRequested arrives.
        QVERIFY(form->submit());
        QVERIFY(closed.wait());
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests(method, path).value(0)), body);
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("保存成功"));
        QTRY_COMPARE(fixture.requestCount("GET", kDepartments), 2);
    }

    void aFailedDoctorSubmitKeepsTheSheetOpen() {
        fixture.answerFailure("PUT", "/manager/doctor/h-1/d-out/", "医生已存在");
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        QSignalSpy opened(&details, &HospitalDetailsViewModel::doctorFormRequested);
        details.departmentPages().at(1)->addDoctor();
        auto* form = opened.at(0).at(0).value<CreateOrEditDoctorViewModel*>();
        QSignalSpy closed(form, &FormViewModel::closeRequested);
        form->setName("钱医生");
        form->setFeeText("50");
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("医生已存在"));
        QVERIFY(!form->submitting());
        QCOMPARE(closed.size(), 0);
        // Waits for a quiet period before counting, so that a late reload would still be seen. The
        // count of 1 is then the page's first load.
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("GET", kDepartments), 1);
    }

    void theTitleShowsWhatTheBackEndStoredAfterAnEdit() {
        fixture.answerSecured("POST", "/manager/hospital/h-1", nullptr, "修改成功");
        // The back end stores its own form of the values.
        fixture.answerSecured("GET", "/manager/hospital/h-1",
                              hospitalJson("h-1", "仁和医院（总院）", "北院"));
        HospitalDetailsViewModel details(hospital());
        QSignalSpy changed(&details, &HospitalDetailsViewModel::hospitalChanged);
        // The hospital form is pushed onto the navigator, unlike the department and doctor forms,
        // which are handed over by a signal.
        details.editHospital();
        auto* form =
            qobject_cast<CreateOrEditHospitalViewModel*>(fixture.navigator().topViewModel());
        QVERIFY(form);
        QVERIFY(form->editMode());
        form->setName("仁和医院总院");
        form->setAreaName("北院区");
        QVERIFY(form->submit());
        QVERIFY(changed.wait());
        // The typed values were 仁和医院总院 and 北院区, so this text can only come from the record fetched
        // after the save. The full-width parentheses belong to the stored name, the ASCII ones are
        // added around the campus.
        QCOMPARE(details.title(), QStringLiteral("仁和医院（总院）(北院)"));
        QCOMPARE(details.address(), QStringLiteral("仁和医院（总院）路1号"));
        // Checked without waiting, so the form must have left the navigator by the time
        // hospitalChanged is received.
        QCOMPARE(fixture.navigator().depth(), 1);
    }

    void aFailedEditLeavesThePageAsItWas() {
        fixture.answerFailure("POST", "/manager/hospital/h-1", "名称重复");
        HospitalDetailsViewModel details(hospital());
        details.editHospital();
        auto* form =
            qobject_cast<CreateOrEditHospitalViewModel*>(fixture.navigator().topViewModel());
        QVERIFY(form);
        form->setName("别的名字");
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("名称重复"));
        QCOMPARE(fixture.requestCount("GET", "/manager/hospital/h-1"), 0);
        QCOMPARE(details.title(), QStringLiteral("仁和医院(东院)"));
        QCOMPARE(fixture.navigator().depth(), 2);
    }

    // The tabs stay as they were; the failure shows in the list area.
    void aFailedDepartmentLoadKeepsTheTabs() {
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        fixture.answerFailure("GET", kDepartments, "服务异常");
        // Removing the tabs and adding them again would also end with a count of 2, so removals
        // and resets are watched too. The spies start after the first load, whose changes must not
        // count.
        QSignalSpy removed(details.departments(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(details.departments(), &QAbstractItemModel::modelReset);
        details.loadDepartmentData();
        QTRY_COMPARE(details.failureText(), QStringLiteral("服务异常"));
        QCOMPARE(removed.size() + reset.size(), 0);
        QCOMPARE(details.departments()->count(), 2);
        QCOMPARE(ConsoleFixture::lastSnackBar(), QString());
    }

    // A second press on "提交" while the doctor is being saved, or after it
    // was saved, sends nothing.
    void aDoctorIsSavedOnceWhateverThePresses() {
        fixture.answerSecured("PUT", "/manager/doctor/h-1/d-in/", nullptr, "保存成功");
        HospitalDetailsViewModel details(hospital());
        QTRY_COMPARE(details.departments()->count(), 2);
        QSignalSpy opened(&details, &HospitalDetailsViewModel::doctorFormRequested);
        details.departmentPages().at(0)->addDoctor();
        auto* form = opened.at(0).at(0).value<CreateOrEditDoctorViewModel*>();
        QSignalSpy closed(form, &FormViewModel::closeRequested);
        form->setName("孙医生");
        form->setFeeText("80");
        QVERIFY(form->submit());
        QVERIFY(!form->submit());
        QVERIFY(closed.wait());
        // Closing was requested but the form object still exists, as it does while a sheet slides
        // away. A press at that moment must be refused as well.
        QVERIFY(!form->submit());
        QTRY_COMPARE(fixture.requestCount("GET", kDepartments), 2);  // the page's reload
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("PUT", "/manager/doctor/h-1/d-in/"), 1);
    }

  private:
    ConsoleFixture fixture;
};

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included at the
// end, after the class is defined.
AGENT_TEST_MAIN(HospitalDetailsTest, Core)
#include "hospital_details_test.moc"
