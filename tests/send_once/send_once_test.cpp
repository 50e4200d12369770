// Each control that sends, pressed a second time 150 ms after the first
// press, once the first answer arrived, as a double click or an impatient
// user does: it sends one request. The delete dialogs are pressed in a
// window, where a closing dialog's button still takes the press.
#include <QtQml/qqmlextensionplugin.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "console_fixture.h"
#include "consult/consult_goods_page_view_model.h"
#include "consult/create_or_edit_consult_view_model.h"
#include "goods/create_or_edit_agent_service_view_model.h"
#include "goods/goods_page_view_model.h"
#include "goods_samples.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/department/create_or_edit_department_view_model.h"
#include "hospital/department/create_or_edit_doctor_view_model.h"
#include "hospital/hospital_samples.h"
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "notice/notice_samples.h"
#include "order/consult_text_view_model.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/track_back_view_model.h"
#include "page_window.h"
#include "quick_test_helpers.h"
#include "test_main.h"

// A statically linked QML plugin has to be named in the program. Otherwise the linker may drop it
// and the pages' module is not found at run time.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

// Counted from the first press, not from its answer. A form's answer takes about 20 ms here, which
// leaves some 130 ms in which the control has finished its work and could send again.
constexpr int kSecondPressMs = 150;

// What a case made: the press, and whether the first answer was taken in.
struct Control {
    // Left empty when the case could not be arranged; the test checks for that before it calls
    // anything.
    std::function<void()> press;
    // Polled repeatedly while the test waits, so it must only look at state and change nothing.
    std::function<bool()> answered;
    std::shared_ptr<QObject> owner;  // keeps the case's objects alive
};

using Arrange = std::function<Control(ConsoleFixture&, PageWindow&, int& sent)>;

}  // namespace

// Lets QtTest store the type in a column. The macro specialises a Qt template and has to stand at
// global scope, which is why the unnamed namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(Arrange)

namespace {

// A form's commit operation that counts its calls and answers success a
// moment later, as the back end would.
template <class... Args>
auto countingSubmit(int& sent) {
    // The counter is held by reference and must outlive the form that keeps this operation. The
    // argument types cannot be deduced, so a caller spells them out to match the form's operation.
    return [&sent](Args...) {
        // Counted on the call, not on the answer, so a second submission shows even while its
        // answer is still on the way.
        ++sent;
        Promise<Resp> answer;
        // The timer's lambda holds its own copy of the promise, because the local one is gone by
        // then. Answering from the event loop lets submit return first, so the form goes through
        // its waiting state as with a real request.
        QTimer::singleShot(20, [answer] {
            Resp resp;
            resp.code = 200;
            resp.success = true;
            resp.message = QStringLiteral("操作成功");
            answer.resolve(resp);
        });
        return answer.pending();
    };
}

// A form made by `make`, pressed through its submit.
template <class Form>
Control formControl(Form* form) {
    // Becomes null when the form is destroyed, which turns a late press into nothing instead of a
    // call on a dead object.
    QPointer<Form> guard(form);
    // Shared because the connection and the returned function both use the flag after this
    // function has returned.
    auto answered = std::make_shared<bool>(false);
    // The form's request to close stands for an answer taken in. It is connected before the press,
    // so it cannot be missed.
    QObject::connect(form, &FormViewModel::closeRequested, [answered] { *answered = true; });
    // Calls submit directly, with no button in between that could be disabled or hidden. The form
    // itself has to refuse the second press, even after it has asked to be closed.
    return {[guard] {
                if (guard) guard->submit();
            },
            [answered] { return *answered; }, std::shared_ptr<QObject>(form)};
}

// A sheet that says `accepted` on success, pressed through its submit.
template <class Sheet>
Control sheetControl(Sheet* sheet) {
    // Held by a shared pointer because std::function needs a copyable callable and a QSignalSpy
    // cannot be copied. It listens from here on, before the press.
    auto spy = std::make_shared<QSignalSpy>(sheet, &Sheet::accepted);
    // The press holds a plain pointer; the owner stored in the same control keeps the sheet alive
    // for it.
    return {[sheet] { sheet->submit(); }, [spy] { return !spy->isEmpty(); },
            std::shared_ptr<QObject>(sheet)};
}

// The row of `list` whose title is `title`.
QQuickItem* rowTitled(QQuickItem* list, const QString& title) {
    // A list view places its rows under its content item, not directly under itself. A list that
    // does not exist yet gives null, so callers can simply ask again.
    auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!rows) return nullptr;
    // Sees only rows that the view has created so far. Children without a title label, such as a
    // highlight, are passed over.
    for (QQuickItem* row : rows->childItems())
        if (QQuickItem* label = findItem(row, "rowTitle");
            label && label->property("text").toString() == title)
            return row;
    return nullptr;
}

// A list page in the window: the delete button of the row `title`, then the
// dialog's confirm button, pressed the way the accessibility action does
// (it reaches a dialog that is closing).
Control deleteDialogControl(PageWindow& ui, ListPageViewModel* page, const char* source,
                            const char* listName, const char* dialogName, const QString& title) {
    ui.adopt(page);
    ui.show(source, page);
    // Two waits follow, because the model can have its rows before the view has built items for
    // them. A wait that runs out returns a control without a press, which fails the case with a
    // clear message.
    auto rowsShown = [page] { return page->rows()->count() > 0; };
    if (!QTest::qWaitFor(rowsShown, 10000)) return {};
    ui.settle();
    QQuickItem* row = nullptr;
    // Stores the row as it looks for it, so after the wait the variable holds the item found by
    // the last attempt.
    const auto found = [&] { return (row = rowTitled(ui.item(listName), title)) != nullptr; };
    if (!QTest::qWaitFor(found, 5000)) return {};
    clickItem(findItem(row, "deleteButton"));
    QObject* dialog = ui.object(dialogName);
    // A popup reports opened only once its entry transition is over. A dialog that was not found
    // is null and runs into the time limit instead of being dereferenced.
    if (!QTest::qWaitFor([dialog] { return dialog && dialog->property("opened").toBool(); }, 5000))
        return {};
    QObject* confirm = findNamed(dialog, "confirmButton");
    // Taken before the press, so that a shorter list later proves that the deletion was answered
    // and the list loaded again.
    const int before = page->rows()->count();
    // Emits the button's signal directly, past mouse delivery and any overlay, so the second press
    // arrives whatever state the dialog is in. No owner is set, so the page must be kept alive
    // elsewhere.
    return {[confirm] { QMetaObject::invokeMethod(confirm, "clicked"); },
            [page, before] { return page->rows()->count() < before; }, nullptr};
}

}  // namespace

// The table stores functions, not finished controls: init prepares the fixture and the window for
// a row first, and only then does the test slot call the row's function to build its objects. One
// fixture and one window serve all rows, so whatever a row leaves behind must be undone in init or
// cleanup.
class SendOnceTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    // Declared after the fixture it is set up with, so it is destroyed before it.
    PageWindow ui;

  private slots:
    void initTestCase() { ui.setUp(fixture, false); }
    void cleanupTestCase() { ui.tearDown(fixture); }
    // QtTest calls this before each row of the table, not once for the whole slot.
    void init() {
        fixture.reset();
        fixture.signIn();
        fixture.pushFirstPage();
        ui.open();
    }
    void cleanup() { ui.close(); }

    // A row with a method and a path is judged by the requests of that kind which the fixture saw.
    // A row with both left empty is judged by the counter handed to its function.
    void eachControlSendsOnce_data() {
        QTest::addColumn<Arrange>("arrange");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");

        // The explicit Arrange is needed: each lambda has a type of its own, and QtTest accepts
        // only a value of the column's type.
        QTest::newRow("goods delete dialog")
            << Arrange([](ConsoleFixture& f, PageWindow& ui, int&) {
                   f.answerSecured("POST", "/manager/goods/",
                                   Json::array({goodsJson("g-2", "检查报告代取", 1, false)}));
                   // Only prepared here; the request itself goes out when the test presses, after
                   // this function has returned.
                   f.answerSecured("DELETE", "/manager/goods/g-2", nullptr);
                   // Returns once the first list is on screen. Only then may the list's answer be
                   // replaced: doing it earlier would load an empty page with no row to delete.
                   // After the press the list goes from one row to none, which counts as the
                   // answer.
                   Control control =
                       deleteDialogControl(ui, new GoodsPageViewModel(1), "goods/GoodsPage.qml",
                                           "goodsList", "deleteGoodsDialog", "检查报告代取");
                   // The list after the deletion has no rows.
                   f.answerSecured("POST", "/manager/goods/", Json::array());
                   return control;
               })
            << "DELETE"
            << "/manager/goods/g-2";
        QTest::newRow("consultation package delete dialog")
            << Arrange([](ConsoleFixture& f, PageWindow& ui, int&) {
                   f.answerPlain("GET", "/manager/consult/goods/all",
                                 Json::array({consultJson("c-2", "一周随访咨询", false, 7)}));
                   // This path carries no id, so the method is what separates the deletion in the
                   // count.
                   f.answerPlain("DELETE", "/manager/consult/goods/", nullptr);
                   Control control = deleteDialogControl(
                       ui, new ConsultGoodsPageViewModel, "consult/ConsultGoodsPage.qml",
                       "consultList", "deleteConsultDialog", "一周随访咨询");
                   f.answerPlain("GET", "/manager/consult/goods/all", Json::array());
                   return control;
               })
            << "DELETE"
            << "/manager/consult/goods/";
        QTest::newRow("inquiry-duration service delete dialog")
            << Arrange([](ConsoleFixture& f, PageWindow& ui, int&) {
                   f.answerPlain(
                       "GET", "/manager/inquiryDuration/",
                       Json::array({inquiryDurationJson("s-2", "代办陪诊时长服务", 1, false)}));
                   f.answerPlain("DELETE", "/manager/inquiryDuration/s-2/", nullptr);
                   Control control = deleteDialogControl(
                       ui, new InquiryDurationServiceContentViewModel,
                       "inquiry_duration/InquiryDurationServiceContentPage.qml",
                       "inquiryDurationList", "deleteInquiryDurationDialog", "代办陪诊时长服务");
                   // Set after the row was shown, for the same reason as in the goods case.
                   f.answerPlain("GET", "/manager/inquiryDuration/", Json::array());
                   return control;
               })
            << "DELETE"
            << "/manager/inquiryDuration/s-2/";

        // The 42 given to the sheet is the one in the path. If the two differed, the count would
        // stay at zero and the check after the first press would fail.
        QTest::newRow("express number") << Arrange([](ConsoleFixture& f, PageWindow&, int&) {
            f.answerPlain("POST", "/manager/agent/trackedBack/42", nullptr, "快递单号已添加");
            auto* sheet = new TrackBackViewModel("42");
            sheet->expressNumber()->edit("SF1234567");
            return sheetControl(sheet);
        }) << "POST"
                                        << "/manager/agent/trackedBack/42";
        QTest::newRow("consultation question") << Arrange([](ConsoleFixture& f, PageWindow&, int&) {
            f.answerPlain("PUT", "/manager/inquiry/consultationContent", nullptr);
            // The question's text comes in through the constructor, so nothing is typed before the
            // press.
            return sheetControl(new ConsultTextViewModel(ConsultTextViewModel::Kind::Question,
                                                         "f-7", "头痛多久了?"));
        }) << "PUT"
                                               << "/manager/inquiry/consultationContent";
        QTest::newRow("consultation result") << Arrange([](ConsoleFixture& f, PageWindow&, int&) {
            f.answerPlain("PUT", "/manager/inquiry/consultationResult", nullptr);
            auto* sheet = new ConsultTextViewModel(ConsultTextViewModel::Kind::Result, "f-7", {});
            // The result starts without text, unlike the question above, and has to be filled in
            // first.
            sheet->content()->edit("建议复查");
            return sheetControl(sheet);
        }) << "PUT"
                                             << "/manager/inquiry/consultationResult";
        QTest::newRow("inquiry period") << Arrange([](ConsoleFixture& f, PageWindow&, int&) {
            f.answerPlain("PUT", "/manager/inquiryDuration/42/agent/duration", nullptr);
            auto* sheet = new InquiryDurationAddonViewModel("42", true, &QDate::currentDate);
            // Read once and used for both ends, so start and end name the same day. With 00:00 and
            // 00:30 the period is thirty minutes long.
            const QString today = QDate::currentDate().toString("yyyy-MM-dd");
            sheet->pickStartDay(today);
            sheet->pickStartTime(0, 0);
            sheet->pickEndDay(today);
            sheet->pickEndTime(0, 30);
            return sheetControl(sheet);
        }) << "PUT"
                                        << "/manager/inquiryDuration/42/agent/duration";

        // The forms: each edits a record as it came, which is valid as it
        // stands; the opener's operation counts what is sent.
        QTest::newRow("hospital form") << Arrange([](ConsoleFixture&, PageWindow&, int& sent) {
            return formControl(new CreateOrEditHospitalViewModel(
                HospitalResponseEntity::fromJson(hospitalJson(
                    "h-1", "仁和医院", "主院区", QStringLiteral("https://h/covers/a.png"))),
                countingSubmit<const HospitalFormValues&>(sent), {}));
        }) << QString() << QString();
        QTest::newRow("department form") << Arrange([](ConsoleFixture&, PageWindow&, int& sent) {
            // No record is passed to this form, unlike the other forms here, so a name is typed in
            // before it is submitted.
            auto* form = new CreateOrEditDepartmentViewModel(
                "h-1", countingSubmit<const QString&, const QString&>(sent), {});
            form->nameField()->edit("骨科");
            return formControl(form);
        }) << QString() << QString();
        QTest::newRow("doctor form") << Arrange([](ConsoleFixture&, PageWindow&, int& sent) {
            Json doctor = Json::object();
            doctor["id"] = "doc-3";
            doctor["name"] = "王医生";
            // The two fee fields state one amount, 2900 in hundredths and 29 in whole units, and
            // have to be changed together.
            doctor["fee"] = 2900;
            doctor["feeText"] = "29";
            return formControl(new CreateOrEditDoctorViewModel(
                "h-1", "d-2", DepartmentRespondDoctors::fromJson(doctor),
                countingSubmit<const QString&, const QString&, const QString&, qint64,
                               const std::optional<QString>&>(sent),
                {}));
        }) << QString() << QString();
        QTest::newRow("goods form") << Arrange([](ConsoleFixture&, PageWindow&, int& sent) {
            return formControl(new CreateOrEditAgentServiceViewModel(
                AgentGoodsRespondEntity::fromJson(goodsJson("g-2", "检查报告代取", 1, false)), 1,
                countingSubmit<const QString&, qint64, int, int, int,
                               const std::optional<QString>&>(sent),
                {}));
        }) << QString() << QString();
        QTest::newRow("consultation package form") << Arrange([](ConsoleFixture&, PageWindow&,
                                                                 int& sent) {
            return formControl(new CreateOrEditConsultViewModel(
                ConsultGoodsRespondEntity::fromJson(consultJson("c-2", "一周随访咨询", false, 7)),
                countingSubmit<const QString&, qint64, int, int, const std::optional<QString>&,
                               int>(sent),
                {}));
        }) << QString() << QString();
        QTest::newRow("inquiry-duration service form") << Arrange([](ConsoleFixture& f, PageWindow&,
                                                                     int& sent) {
            // Has to be in place before loadPlans asks for the plans.
            f.answerSecured("GET", "/manager/inquiryDuration/plan",
                            Json::array({planJson(1, "起始小时数内免费")}));
            auto* form = new CreateOrEditInquiryDurationServiceViewModel(
                InquiryDurationServiceRespondEntity::fromJson(
                    inquiryDurationJson("s-2", "代办陪诊时长服务", 1, false, 1)),
                countingSubmit<const InquiryDurationValues&>(sent), {});
            form->loadPlans();
            // The plan is chosen by its index, so the list must have arrived first. The bare
            // return names its type because a lambda with two returns needs the same deducible
            // type in both.
            if (!QTest::qWaitFor([form] { return form->planChoice()->rows()->count() > 0; }, 10000))
                return Control{};
            form->choosePlan(0);
            return formControl(form);
        }) << QString() << QString();
        QTest::newRow("notice form") << Arrange([](ConsoleFixture&, PageWindow&, int& sent) {
            return formControl(new NoticeNewOrEditPageViewModel(
                NoticeInfoRespondEntity::fromJson(noticeJson(
                    "n-1", "停诊通知", false, {QStringLiteral("https://h/images/a.png")})),
                countingSubmit<const std::optional<QString>&, const QString&, const QString&,
                               const QStringList&>(sent),
                {}));
        }) << QString() << QString();
    }

    void eachControlSendsOnce() {
        QFETCH(Arrange, arrange);
        QFETCH(QString, method);
        QFETCH(QString, path);
        // Declared before the control, so it is destroyed after the form whose operation holds a
        // reference to it.
        int submitted = 0;
        const Control control = arrange(fixture, ui, submitted);
        QVERIFY2(control.press, "the control could not be reached");
        // Forms count their operation's calls; the others what reached the wire.
        const auto sent = [&] {
            // Evaluated anew on each call, so one expression serves both before and after the
            // second press.
            return method.isEmpty() ? submitted : fixture.requestCount(method, path);
        };

        // Started before the press, so the time the answer takes is part of the 150 ms.
        QElapsedTimer sincePress;
        sincePress.start();
        control.press();
        // Runs the event loop until the answer is in. The second press therefore meets a control
        // that is no longer busy, and a guard that only covers the time of the running request
        // would let it through.
        QTRY_VERIFY(control.answered());
        // Shows that the first press really sent something; otherwise a control that never sends
        // could pass the final check.
        QCOMPARE(sent(), 1);
        // 150 ms after the first press, or at once when the answer took longer.
        QTRY_VERIFY(sincePress.elapsed() >= kSecondPressMs);
        control.press();
        // The count is read after this and not straight after the press, since a second request
        // could also leave later from the event loop.
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(sent(), 1);
    }
};

AGENT_TEST_MAIN(SendOnceTest, Gui)
#include "send_once_test.moc"
