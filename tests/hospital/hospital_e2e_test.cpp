// The hospital pages end to end against a real agent-backend with its demo
// data: signed in through the console's own sign-in, every request over
// verified HTTPS and, where the back end secures it, the secure envelope.
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "global_config.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/department/create_or_edit_department_view_model.h"
#include "hospital/department/create_or_edit_doctor_view_model.h"
#include "hospital/department/department_fragment_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "signed_in_console.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Gives the first row whose role holds exactly this text, or -1 when there is none. Rows can move
// when the list reloads, so the tests look them up again by id or title and keep no row numbers.
int rowOf(KeyedListModel& rows, const QString& role, const QString& value) {
    for (int row = 0; row < rows.count(); ++row)
        if (rows.value(row, role).toString() == value) return row;
    return -1;
}

}  // namespace

// The tests build on each other and depend on their order here: one creates a hospital, the next
// fills and edits it, the last deletes it. Run alone, the later ones stop at their check of
// createdId_.
class HospitalE2eTest : public QObject {
    Q_OBJECT

  private:
    SignedInConsole session;
    // One list model serves all tests, as the home of the forms and details pages they open.
    std::unique_ptr<HospitalFragmentViewModel> list_;

    // The hospital made by the create test; the later tests work on it.
    QString createdId_;

  private slots:
    void initTestCase() {
        // A failed check leaves this method before the list is made and Qt Test then skips the
        // tests; cleanupTestCase still runs and copes with an empty list_.
        QVERIFY2(session.start(), qPrintable(session.lastError()));
        list_ = std::make_unique<HospitalFragmentViewModel>();
        // Waits are given 10 seconds instead of the usual five, since a real back end answers.
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading(), 10000);
    }

    void cleanupTestCase() {
        // The list goes before the session it works with.
        list_.reset();
        session.stop();
    }

    void init() { SnackBarService::instance().clearHistory(); }

    void theDemoHospitalsAreListed() {
        KeyedListModel& rows = *list_->rows();
        // A lower bound, so that further hospitals in the data do no harm.
        QVERIFY2(rows.count() >= 6, qPrintable(QString::number(rows.count())));
        for (int row = 0; row < rows.count(); ++row) {
            // Titles have the form name(area), hence the closing bracket.
            QVERIFY(rows.value(row, "title").toString().endsWith(QLatin1Char(')')));
            QVERIFY(rows.value(row, "coverUrl")
                        .toUrl()
                        .toString()
                        .startsWith(GlobalConfig::imageUri(QString())));
        }
    }

    // Demo covers are stored picture names: an edit keeps them as they are.
    void editingADemoHospitalKeepsItsCover() {
        KeyedListModel& rows = *list_->rows();
        const QString id = rows.value(0, "hospitalId").toString();
        const QUrl cover = rows.value(0, "coverUrl").toUrl();
        list_->openEditForm(id);
        auto* form = session.top<CreateOrEditHospitalViewModel>();
        QVERIFY(form);
        // The form must take over the stored cover, because it is submitted below without picking
        // one.
        QCOMPARE(form->coverUrl(), cover);
        QVERIFY(form->submit());
        QTRY_VERIFY_WITH_TIMEOUT(session.navigator().depth() == 1, 10000);
        // The row is looked up anew on each try, as the reload may put the hospital elsewhere.
        QTRY_COMPARE_WITH_TIMEOUT(rows.value(rowOf(rows, "hospitalId", id), "coverUrl").toUrl(),
                                  cover, 10000);
    }

    void createAHospitalWithAnUploadedCover() {
        // Removes the picture when it goes out of scope, so it has to live until the form has been
        // submitted and closed.
        QTemporaryDir pictures;
        const QString path = pictures.filePath("cover.png");
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));
        const int before = list_->rows()->count();

        list_->openCreateForm();
        auto* form = session.top<CreateOrEditHospitalViewModel>();
        QVERIFY(form);
        // No area name is set here, yet the title expected below has 主院区 in its place.
        form->setName("端到端医院");
        form->setAddress("测试路8号");
        form->setIntroduction("端到端测试用");
        form->pickCover(QUrl::fromLocalFile(path));
        // The provinces are loaded only on request, and the cities depend on the province. Hence
        // the order: load, wait, choose a province, then a city.
        form->loadProvinces();
        QTRY_VERIFY_WITH_TIMEOUT(!form->provincesLoading(), 10000);
        QVERIFY(form->provinces()->count() > 0);
        form->chooseProvince(0);
        QVERIFY(form->canPickCity());
        QVERIFY(form->cities()->count() > 0);
        form->chooseCity(0);
        QVERIFY(form->submit());

        // The form closes and the list reloads with the new hospital.
        QTRY_VERIFY_WITH_TIMEOUT(session.navigator().depth() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(list_->rows()->count(), before + 1, 10000);
        const int row = rowOf(*list_->rows(), "title", QStringLiteral("端到端医院(主院区)"));
        QVERIFY(row >= 0);
        // Kept only once the checks above have passed. If one fails, the id stays empty and the
        // later tests stop before they touch another hospital.
        createdId_ = list_->rows()->value(row, "hospitalId").toString();
        // The uploaded cover is served by the back end.
        const QUrl cover = list_->rows()->value(row, "coverUrl").toUrl();
        QVERIFY(cover.toString().startsWith(GlobalConfig::imageUri(QString())));
    }

    void departmentsAndDoctors() {
        QVERIFY(!createdId_.isEmpty());
        list_->openDetails(createdId_);
        auto* details = session.top<HospitalDetailsViewModel>();
        QVERIFY(details);
        QCOMPARE(details->title(), QStringLiteral("端到端医院(主院区)"));
        // A new hospital has no departments, so the count is 0 even before the answer. The signal
        // marks that the load is done.
        QSignalSpy shown(details, &ListPageViewModel::answered);
        QVERIFY(shown.wait(10000));
        QCOMPARE(details->departments()->count(), 0);

        // A department.
        QSignalSpy departmentForms(details, &HospitalDetailsViewModel::departmentFormRequested);
        details->addDepartment();
        auto* departmentForm =
            departmentForms.at(0).at(0).value<CreateOrEditDepartmentViewModel*>();
        departmentForm->setName("骨科");
        QVERIFY(departmentForm->submit());
        QTRY_COMPARE_WITH_TIMEOUT(details->departments()->count(), 1, 10000);
        QVERIFY(details->departmentPages().at(0)->canDeleteDepartment());

        // A doctor whose fee must arrive as exact cents.
        QSignalSpy doctorForms(details, &HospitalDetailsViewModel::doctorFormRequested);
        details->departmentPages().at(0)->addDoctor();
        auto* doctorForm = doctorForms.at(0).at(0).value<CreateOrEditDoctorViewModel*>();
        doctorForm->setName("周医生");
        doctorForm->setFeeText("199.98");
        QVERIFY(doctorForm->submit());
        // Fetches the page again on each try; the pointer is taken only after the list has
        // settled.
        QTRY_COMPARE_WITH_TIMEOUT(details->departmentPages().at(0)->doctors()->count(), 1, 10000);
        DepartmentFragmentViewModel* page = details->departmentPages().at(0);
        QVERIFY(!page->canDeleteDepartment());
        // The typed 199.98 has come back from the back end unchanged; a lost cent would show here.
        QCOMPARE(page->doctors()->value(0, "subtitle").toString(),
                 QStringLiteral("挂号费:￥199.98 出诊时间: 08:30-16:30"));

        // Editing it unchanged keeps the fee.
        const QString doctorId = page->doctors()->value(0, "doctorId").toString();
        page->editDoctor(doctorId);
        // The spy has been recording since before the doctor was added, so the edit is its second
        // emission, at(1).
        auto* editForm = doctorForms.at(1).at(0).value<CreateOrEditDoctorViewModel*>();
        QCOMPARE(editForm->feeText(), QStringLiteral("199.98"));
        QSignalSpy edited(editForm, &CreateOrEditDoctorViewModel::closeRequested);
        QSignalSpy reloaded(details, &HospitalDetailsViewModel::answered);
        QVERIFY(editForm->submit());
        QVERIFY(edited.wait(10000));
        // The reload may already have been answered while the line above waited for the form.
        // Another wait() would then look for a further signal and time out, so the recorded count
        // is checked.
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.count() > 0, 10000);
        // The department keeps its page across the reload.
        QCOMPARE(details->departmentPages().at(0), page);
        QCOMPARE(page->doctors()->value(0, "subtitle").toString(),
                 QStringLiteral("挂号费:￥199.98 出诊时间: 08:30-16:30"));

        // Deleting the doctor makes the department deletable; then delete it.
        page->deleteDoctor(doctorId);
        // Turns true only when the reload has emptied the doctor list; deleting the department
        // sooner would be refused by the page.
        QTRY_VERIFY_WITH_TIMEOUT(details->departmentPages().at(0)->canDeleteDepartment(), 10000);
        details->departmentPages().at(0)->deleteDepartment();
        QTRY_COMPARE_WITH_TIMEOUT(details->departments()->count(), 0, 10000);

        // An edit shows what the back end stored.
        QSignalSpy changed(details, &HospitalDetailsViewModel::hospitalChanged);
        details->editHospital();
        auto* hospitalForm = session.top<CreateOrEditHospitalViewModel>();
        QVERIFY(hospitalForm);
        // Only the area changes, so the new title keeps the name and replaces 主院区 with 北院.
        hospitalForm->setAreaName("北院");
        QVERIFY(hospitalForm->submit());
        QVERIFY(changed.wait(10000));
        QCOMPARE(details->title(), QStringLiteral("端到端医院(北院)"));

        // Closing the details page reloads the list.
        session.navigator().pop();
        // rowOf gives -1 until the list has reloaded with the new title.
        QTRY_VERIFY_WITH_TIMEOUT(
            rowOf(*list_->rows(), "title", QStringLiteral("端到端医院(北院)")) >= 0, 10000);
    }

    void deleteTheHospital() {
        QVERIFY(!createdId_.isEmpty());
        const int before = list_->rows()->count();
        list_->deleteHospital(createdId_);
        // init cleared the history, so this message can only come from the deletion above.
        QTRY_COMPARE_WITH_TIMEOUT(SnackBarService::instance().last(), QStringLiteral("删除成功"),
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(list_->rows()->count(), before - 1, 10000);
        // The count alone could hide the wrong hospital being gone; the id proves that it was this
        // one.
        QCOMPARE(rowOf(*list_->rows(), "hospitalId", createdId_), -1);
    }
};

AGENT_TEST_MAIN(HospitalE2eTest, Core)
#include "hospital_e2e_test.moc"
