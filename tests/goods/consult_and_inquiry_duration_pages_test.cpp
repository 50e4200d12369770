// The consultation packages page and the inquiry-duration services pages
// against the HTTPS fake back end: rows, switches, deletion, and the two
// forms with their fields, the plan sheet and what they send.
#include <QSignalSpy>
#include <QTest>

#include "console_fixture.h"
#include "consult/consult_goods_page_view_model.h"
#include "consult/create_or_edit_consult_view_model.h"
#include "goods_samples.h"
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"
#include "inquiry_duration/inquiry_duration_plan_page_view_model.h"
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"
#include "inquiry_duration/inquiry_duration_service_page_view_model.h"
#include "inquiry_duration/plan_choice_view_model.h"
#include "test_main.h"

using namespace agent;

namespace {

const QString kConsultList = QStringLiteral("/manager/consult/goods/all");
// Ends in a slash because it serves both as the address for PUT and DELETE and as the prefix of
// "changeState". kServices is the address of the service list in the same way.
const QString kConsult = QStringLiteral("/manager/consult/goods/");
const QString kServices = QStringLiteral("/manager/inquiryDuration/");
const QString kPlans = QStringLiteral("/manager/inquiryDuration/plan");

// The row index and the plan number differ by one: row 0 is plan 1 and row 1 is plan 2. choosePlan
// takes the row, while the requests carry the number.
Json plans() {
    return Json::array({planJson(1, "起始小时数内免费"), planJson(2, "按小时收费")});
}

}  // namespace

// Each test scripts the fake back end's answers first, then builds a view model, acts on it as the
// page would, and reads the rows, the last snack bar and the recorded requests. The list view
// models ask for their rows by themselves when constructed, so an answer scripted later would miss
// the first load. Replies come through the event loop, which is why results are awaited with the
// QTRY macros. One fixture serves the whole class and is reset before each test.
class ConsultAndInquiryDurationPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Runs before each data row as well. The reset comes first, so that the sign-in and the first
    // page belong to the new test.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-c"));
        fixture.pushFirstPage();
    }

    // A package record without durationOfDay shows 0 days, in the row and
    // in the edit form.
    void aPackageWithoutDurationShowsZeroDays() {
        Json record = consultJson("c-1", "单次咨询", false);
        record.erase("durationOfDay");
        // The second record carries a duration of 30, so the list mixes a record that has the
        // field with one that lacks it.
        fixture.answerPlain("GET", kConsultList,
                            Json::array({record, consultJson("c-2", "月度咨询", true, 30)}));
        ConsultGoodsPageViewModel page;
        QTRY_COMPARE(page.rows()->count(), 2);
        QCOMPARE(page.rows()->value(0, "subtitle").toString(),
                 QStringLiteral("服务时长：0天 单价：￥199 首次折扣:95% 再次购买折扣:90%"));
        QCOMPARE(page.rows()->value(1, "enable").toBool(), true);
        QCOMPARE(page.rows()->value(0, "deleteQuestion").toString(),
                 QStringLiteral("是否删除单次咨询服务？"));

        // The page does not open the form itself but hands it out in a signal, so the spy has to
        // be in place before openEditForm.
        QSignalSpy forms(&page, &ConsultGoodsPageViewModel::formRequested);
        page.openEditForm("c-1");
        QCOMPARE(forms.size(), 1);
        auto* form = forms.at(0).at(0).value<CreateOrEditConsultViewModel*>();
        QCOMPARE(form->heading(), QStringLiteral("编辑咨询服务"));
        QVERIFY(form->editing());
        QCOMPARE(form->durationField()->text(), QStringLiteral("0"));
        // The field keeps one decimal for a whole amount, "199.0", where the row above shows ￥199.
        QCOMPARE(form->feeField()->text(), QStringLiteral("199.0"));
        // No page took the form over from the signal, so the test ends it itself.
        form->discard();
    }

    void validityInDays_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty field has its own message; a text that is there but is not a whole number of at
        // least 1 gets the other one.
        QTest::newRow("empty") << ""
                               << "请输入咨询服务有效期";
        QTest::newRow("0 days") << "0"
                                << "请输入正确的咨询服务有效期。";
        QTest::newRow("-3 days") << "-3"
                                 << "请输入正确的咨询服务有效期。";
        QTest::newRow("1.5 days") << "1.5"
                                  << "请输入正确的咨询服务有效期。";
        // The smallest value accepted; an empty message means that the field has no error.
        QTest::newRow("1 day") << "1"
                               << "";
    }
    void validityInDays() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Null arguments are enough here because the form is never submitted: editing a field
        // already validates it.
        CreateOrEditConsultViewModel form(std::nullopt, nullptr, nullptr);
        QCOMPARE(form.heading(), QStringLiteral("新建咨询服务"));
        form.durationField()->edit(text);
        QCOMPARE(form.durationField()->error(), message);
    }

    // 19.99 goes out as 1999 cents with the name under "name"; the answer's
    // message shows and the list reloads.
    void creatingAPackage() {
        fixture.answerPlain("GET", kConsultList, Json::array());
        fixture.answerPlain("PUT", kConsult, true, "添加成功");
        ConsultGoodsPageViewModel page;
        // Waits for the first load to finish, so that the second GET counted at the end can only
        // be the reload.
        QTRY_VERIFY(page.empty());
        QSignalSpy forms(&page, &ConsultGoodsPageViewModel::formRequested);
        page.openCreateForm();
        auto* form = forms.at(0).at(0).value<CreateOrEditConsultViewModel*>();
        QVERIFY(!form->editing());
        form->nameField()->edit("月度咨询");
        form->feeField()->edit("19.99");
        form->discountField()->edit("95");
        form->secondaryDiscountField()->edit("90");
        form->durationField()->edit("30");
        // True means that the fields passed and the form was sent; the answer arrives later.
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("添加成功"));
        // The body is compared as text, so the order of the keys counts too. The fee needs
        // rounding: 19.99 * 100 is slightly below 1999 in floating point, and cutting it off would
        // send 1998.
        QCOMPARE(
            ConsoleFixture::bodyOf(fixture.requests("PUT", kConsult).value(0)),
            QStringLiteral(
                R"({"discount":95,"secondaryDiscount":90,"name":"月度咨询","fee":1999,"durationOfDay":30})"));
        QTRY_COMPARE(fixture.requestCount("GET", kConsultList), 2);
        form->discard();
    }

    void packageSwitchAndDelete() {
        fixture.answerPlain("GET", kConsultList,
                            Json::array({consultJson("c-1", "单次咨询", true)}));
        ConsultGoodsPageViewModel page;
        QTRY_COMPARE(page.rows()->count(), 1);
        // Scripted only after the first list has arrived, so the row starts enabled and the change
        // to false is the effect of the switch.
        fixture.answerPlain("POST", kConsult + "changeState",
                            consultJson("c-1", "单次咨询", false));
        fixture.answerPlain("GET", kConsultList,
                            Json::array({consultJson("c-1", "单次咨询", false)}));
        page.setEnabled("c-1", false);
        QTRY_COMPARE(page.rows()->value(0, "enable").toBool(), false);
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("操作成功"));
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", kConsult + "changeState")[0]),
                 QStringLiteral(R"({"id":"c-1","enabled":false})"));

        // The back end's own message is not shown for a failed deletion here: the page puts its
        // general "操作失败" in place of "服务不存在".
        fixture.answerFailure("DELETE", kConsult, "服务不存在");
        page.deleteGoods("c-1");
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("操作失败"));
        // The id travels in the body and the address stays the same for each package. The inquiry
        // services put the id in the path instead.
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("DELETE", kConsult)[0]),
                 QStringLiteral(R"({"id":"c-1"})"));
    }

    // Rows: the type badge (cyan for inquiry, pink otherwise) and six lines.
    void serviceRows() {
        // The third argument is the type: 2 gives the cyan inquiry badge and 1 the pink one.
        fixture.answerPlain("GET", kServices,
                            Json::array({inquiryDurationJson("s-1", "在线问诊", 2, true),
                                         inquiryDurationJson("s-2", "陪诊代办", 1, false)}));
        InquiryDurationServicePageViewModel page;
        QCOMPARE(page.tabLabels(), (QStringList{"问诊服务", "问诊服务计价方案"}));
        InquiryDurationServiceContentViewModel& content = *page.content();
        QTRY_COMPARE(content.rows()->count(), 2);
        QCOMPARE(content.rows()->value(0, "badgeText").toString(), QStringLiteral("问诊"));
        QCOMPARE(content.rows()->value(0, "badgeColor").value<QColor>(), QColor(0x00, 0xBC, 0xD4));
        QCOMPARE(content.rows()->value(1, "badgeColor").value<QColor>(), QColor(0xE9, 0x1E, 0x63));
        // The line breaks and the 16 spaces are part of the text the row delivers, as are the 20
        // spaces after the last line, so a change in spacing fails the comparison.
        const QString gap = "\n" + QString(16, ' ');
        // Fees are kept in cents and shown in yuan without trailing zeros: 6050 becomes ￥60.5 and
        // 2000 becomes ￥20.
        QCOMPARE(content.rows()->value(0, "subtitle").toString(),
                 "计算方式:按小时计费" + gap + "计费起始小时数:1小时" + gap + "每小时费用:￥80" +
                     gap + "小时内第一阶段费用:￥20" + gap + "小时内第二阶段费用:￥0" + gap +
                     "小时内第三阶段费用:￥60.5\n" + QString(20, ' '));
        // The plan tab asks only once it shows.
        QCOMPARE(fixture.requestCount("GET", kPlans), 0);
        // Scripted before the tab changes, because showing the tab is what sends the request.
        fixture.answerSecured("GET", kPlans, plans());
        page.setCurrentIndex(1);
        // The plan view model exists as soon as the tab is chosen; only its rows have to be
        // awaited.
        QVERIFY(page.plans());
        QTRY_COMPARE(page.plans()->rows()->count(), 2);
        QCOMPARE(page.plans()->rows()->value(1, "title").toString(), QStringLiteral("方案:2"));
        QCOMPARE(page.plans()->rows()->value(1, "subtitle").toString(),
                 QStringLiteral("计算方式:按小时收费"));
    }

    // Without a plan nothing is sent and no field shows an error, whatever
    // the fields hold.
    void submittingWithoutAPlanSendsNothing() {
        // Counts the calls of the commit callback, which has to stay at 0. Its failed answer would
        // only matter if the form were sent after all.
        int commits = 0;
        CreateOrEditInquiryDurationServiceViewModel form(
            std::nullopt,
            [&](const InquiryDurationValues&) {
                ++commits;
                return Pending<Resp>::failed("unexpected");
            },
            nullptr);
        QCOMPARE(form.title(), QStringLiteral("新建问诊时长收费服务"));
        QCOMPARE(form.planText(), QStringLiteral("选择方案"));
        QCOMPARE(form.type(), 1);
        // The plan is checked before the fields. Submitting therefore stops with the snack bar,
        // and the empty hourly fee is neither marked as touched nor given an error.
        QVERIFY(!form.submit());
        QCOMPARE(commits, 0);
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("请选择计费方案"));
        QCOMPARE(form.hourFeeField()->error(), QString());
        QVERIFY(!form.hourFeeField()->touched());
    }

    // The fee fields tell four refusals apart: empty, not a number, a number that is not allowed,
    // and one above 999999.99. Each has its own wording, so the rows check which rule applied and
    // not just that one did.
    void serviceFieldsRefuse_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Zero is a valid starting hour, unlike a negative or fractional one.
        QTest::newRow("hour start 0") << "hourStart"
                                      << "0"
                                      << "";
        QTest::newRow("hour start -1") << "hourStart"
                                       << "-1"
                                       << "请输入计费起始小时数";
        QTest::newRow("hour start 1.5") << "hourStart"
                                        << "1.5"
                                        << "请输入计费起始小时数";
        QTest::newRow("hour start empty") << "hourStart"
                                          << ""
                                          << "请输入计费起始小时数";
        QTest::newRow("hourly fee empty") << "hourFee"
                                          << ""
                                          << "请输入每小时费用";
        // The hourly fee has to be above zero, while the stage fees accept 0.
        QTest::newRow("hourly fee 0") << "hourFee"
                                      << "0"
                                      << "请输入正确的每小时费用。如：200，199.98等";
        QTest::newRow("hourly fee x") << "hourFee"
                                      << "x"
                                      << "请输入每小时费用。如：200，199.98等";
        // Number parsers commonly accept this word, and "nan" as well; both have to count as text
        // that is not a number.
        QTest::newRow("hourly fee infinity") << "hourFee"
                                             << "Infinity"
                                             << "请输入每小时费用。如：200，199.98等";
        // A value this large gets the message for a wrong amount, not the one naming the limit,
        // although it lies above the limit too.
        QTest::newRow("hourly fee 1e30") << "hourFee"
                                         << "1e30"
                                         << "请输入正确的每小时费用。如：200，199.98等";
        QTest::newRow("hourly fee 0.01") << "hourFee"
                                         << "0.01"
                                         << "";
        QTest::newRow("hourly fee largest") << "hourFee"
                                            << "999999.99"
                                            << "";
        QTest::newRow("hourly fee above the largest") << "hourFee"
                                                      << "1000000"
                                                      << "每小时费用不能超过999999.99元";
        QTest::newRow("first stage largest") << "step1"
                                             << "999999.99"
                                             << "";
        // The part below one cent is dropped before the limit is applied: 999999.991 becomes
        // 99999999 cents, exactly the largest amount.
        QTest::newRow("first stage largest and a dropped fraction") << "step1"
                                                                    << "999999.991"
                                                                    << "";
        QTest::newRow("third stage above the largest") << "step3"
                                                       << "1000000.00"
                                                       << "小时内第三阶段费用不能超过999999.99元";
        QTest::newRow("first stage 0") << "step1"
                                       << "0"
                                       << "";
        QTest::newRow("first stage -1") << "step1"
                                        << "-1"
                                        << "请输入正确的小时内第一阶段费用。如：200，199.98等";
        // The sign has to be checked before the fraction is dropped, since -0.001 would otherwise
        // become 0 cents and pass as a free stage.
        QTest::newRow("first stage -0.001") << "step1"
                                            << "-0.001"
                                            << "请输入正确的小时内第一阶段费用。如：200，199.98等";
        QTest::newRow("second stage empty") << "step2"
                                            << ""
                                            << "请输入小时内第二阶段费用";
        QTest::newRow("second stage nan") << "step2"
                                          << "nan"
                                          << "请输入小时内第二阶段费用。如：200，199.98等";
        QTest::newRow("third stage -5") << "step3"
                                        << "-5"
                                        << "请输入正确的小时内第三阶段费用。如：200，199.98等";
    }
    void serviceFieldsRefuse() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CreateOrEditInquiryDurationServiceViewModel form(std::nullopt, nullptr, nullptr);
        // A name not listed here ends at the third stage, so a row for a new field needs its own
        // branch.
        FormField* f = field == "hourStart" ? form.hourStartField()
                       : field == "hourFee" ? form.hourFeeField()
                       : field == "step1"   ? form.step1FeeField()
                       : field == "step2"   ? form.step2FeeField()
                                            : form.step3FeeField();
        f->edit(text);
        QCOMPARE(f->error(), message);
    }

    // Editing pre-selects the service's plan (checked in the sheet when the
    // back end still lists it), the sheet asks anew each time it opens, and
    // the edit sends the new type and 19.99 as 1999.
    void editingAService() {
        // The service starts with type 2 and plan 2, so that both the type and the plan can be
        // changed to 1 below and seen in the request.
        fixture.answerPlain(
            "GET", kServices,
            Json::array({inquiryDurationJson("s-1", "在线问诊", 2, false, 2, "按小时收费")}));
        fixture.answerSecured("GET", kPlans, plans());
        fixture.answerPlain("POST", "/manager/inquiryDuration/s-1/", true, "修改成功");
        InquiryDurationServiceContentViewModel content;
        QTRY_COMPARE(content.rows()->count(), 1);
        content.openEditForm("s-1");
        // This page pushes its form onto the page stack instead of sending a signal. top gives
        // null when the uppermost page is of another type, which the end of this test uses to see
        // the form close.
        auto* form = fixture.top<CreateOrEditInquiryDurationServiceViewModel>();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("编辑问诊时长收费服务"));
        // The form writes the plan with a full-width colon and the rows of the sheet with an ASCII
        // one, so the two texts are not interchangeable.
        QCOMPARE(form->planText(), QStringLiteral("方案：2,按小时收费"));
        QCOMPARE(form->type(), 2);
        QCOMPARE(form->hourFeeField()->text(), QStringLiteral("80.0"));
        QCOMPARE(form->step3FeeField()->text(), QStringLiteral("60.5"));

        form->loadPlans();
        // The reference is kept across the second loadPlans, so the form has to refill the same
        // sheet object and not replace it.
        PlanChoiceViewModel& sheet = *form->planChoice();
        QTRY_COMPARE(sheet.rows()->count(), 2);
        QCOMPARE(sheet.rows()->value(0, "name").toString(),
                 QStringLiteral("方案:1,起始小时数内免费"));
        QCOMPARE(sheet.rows()->value(0, "chosen").toBool(), false);
        QCOMPARE(sheet.rows()->value(1, "chosen").toBool(), true);
        // Row 0 holds plan 1, which becomes the form's plan at once, without a request.
        form->choosePlan(0);
        QCOMPARE(form->planText(), QStringLiteral("方案：1,起始小时数内免费"));
        form->loadPlans();
        QTRY_COMPARE(fixture.requestCount("GET", kPlans), 2);
        // The count above only shows that the second request went out. Its rows may arrive later,
        // so the check mark is awaited; it follows the plan just chosen, not the saved one.
        QTRY_COMPARE(sheet.rows()->value(0, "chosen").toBool(), true);
        QCOMPARE(sheet.rows()->value(1, "chosen").toBool(), false);

        form->setType(1);
        form->hourFeeField()->edit("19.99");
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("修改成功"));
        // Fields left alone are sent as well, converted back to cents: "60.5" goes out as 6050.
        // The plan is sent as its number, 1, without its description.
        QCOMPARE(
            ConsoleFixture::bodyOf(
                fixture.requests("POST", "/manager/inquiryDuration/s-1/").value(0)),
            QStringLiteral(
                R"({"hourFee":1999,"hourStart":1,"step1AppendFee":2000,"step2AppendFee":0,"step3AppendFee":6050,"name":"在线问诊","plan":1,"type":1})"));
        // The page closes and the list reloads.
        QTRY_VERIFY(!fixture.top<CreateOrEditInquiryDurationServiceViewModel>());
        // One request for the first load and one for the reload after the edit.
        QTRY_COMPARE(fixture.requestCount("GET", kServices), 2);
    }

    // The type pill and the plan are edits as a typed field is: leaving
    // then asks; the type put back is none.
    void aChangedPillOrPlanMakesTheFormDirty() {
        const InquiryDurationServiceRespondEntity service =
            InquiryDurationServiceRespondEntity::fromJson(
                inquiryDurationJson("s-1", "在线问诊", 2, false, 2, "按小时收费"));
        fixture.answerSecured("GET", kPlans, plans());
        // Built straight from the entity, without a list or a commit callback, since only the
        // dirty state is examined.
        CreateOrEditInquiryDurationServiceViewModel form(service, nullptr, nullptr);
        QSignalSpy dirtyChanged(&form, &FormViewModel::dirtyChanged);
        QVERIFY(!form.dirty());
        form.setType(1);
        QVERIFY(form.dirty());
        form.setType(2);
        QVERIFY(!form.dirty());
        // One signal for becoming dirty and one for becoming unchanged again: the form compares
        // with its starting values instead of remembering that something was touched.
        QCOMPARE(dirtyChanged.size(), 2);
        form.loadPlans();
        QTRY_COMPARE(form.planChoice()->rows()->count(), 2);
        form.choosePlan(0);
        QVERIFY(form.dirty());
        form.choosePlan(1);  // the plan it started with
        QVERIFY(!form.dirty());
    }

    // A plan reworded by the back end is not the saved one: no check mark.
    void aRewordedPlanIsNotChecked() {
        // The service and the listed plan share the number 2, but the service carries "旧说明" and
        // the list says "按小时收费". The check mark needs both the number and the description to
        // match.
        InquiryDurationServiceRespondEntity service = InquiryDurationServiceRespondEntity::fromJson(
            inquiryDurationJson("s-1", "问诊", 2, false, 2, "旧说明"));
        fixture.answerSecured("GET", kPlans, plans());
        CreateOrEditInquiryDurationServiceViewModel form(service, nullptr, nullptr);
        form.loadPlans();
        QTRY_COMPARE(form.planChoice()->rows()->count(), 2);
        QCOMPARE(form.planChoice()->rows()->value(1, "chosen").toBool(), false);
    }

    void serviceSwitchAndDelete() {
        fixture.answerPlain("GET", kServices,
                            Json::array({inquiryDurationJson("s-1", "在线问诊", 2, false)}));
        InquiryDurationServiceContentViewModel content;
        QTRY_COMPARE(content.rows()->count(), 1);
        // The wanted state is part of the path: switching on posts to "on" below the service's id.
        fixture.answerFailure("POST", "/manager/inquiryDuration/s-1/on", "服务不存在");
        content.setEnabled("s-1", true);
        // Here the back end's message is shown as it came, unlike the failed deletion of a
        // package.
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("服务不存在"));
        // A refused switch has to leave the row as the back end still has it, which is off.
        QCOMPARE(content.rows()->value(0, "enable").toBool(), false);

        fixture.answerPlain("DELETE", "/manager/inquiryDuration/s-1/", true, "删除成功");
        // Replaces the list answer before the deletion, because the list is asked for again
        // afterwards and has to come back empty.
        fixture.answerPlain("GET", kServices, Json::array());
        content.deleteService("s-1");
        QTRY_VERIFY(content.empty());
    }

  private:
    // Set up once for all tests, so whatever it records would pass from one test to the next
    // without the reset in init.
    ConsoleFixture fixture;
};

AGENT_TEST_MAIN(ConsultAndInquiryDurationPagesTest, Core)
#include "consult_and_inquiry_duration_pages_test.moc"
