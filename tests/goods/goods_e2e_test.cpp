// The catalogue end to end against a real agent-backend with its demo data:
// signed in through the console's own sign-in, every request over verified
// HTTPS, goods lists and creations sealed in the secure envelope. For each
// family: create, list, switch off and on, edit, delete.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "consult/consult_goods_page_view_model.h"
#include "consult/create_or_edit_consult_view_model.h"
#include "goods/create_or_edit_agent_service_view_model.h"
#include "goods/goods_manager_fragment_view_model.h"
#include "goods/goods_page_view_model.h"
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"
#include "inquiry_duration/plan_choice_view_model.h"
#include "signed_in_console.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Drives the catalogue's page view models and their forms against a running back end, under one
// signed-in session kept for the whole run. A test waits for a page's first load, creates an item
// through the form the page asks for, finds the new id by title in the reloaded rows, then
// switches, edits or deletes by that id. Calls return before their answers arrive, so results are
// polled for up to kWait milliseconds. Each test takes its row counts first and deletes what it
// made, so it ends on the count it began with.
constexpr int kWait = 10000;

// Scans from the top and compares the role as text, so the first of several equal values wins.
// Gives -1 when nothing matches, also for an empty list.
int rowOf(KeyedListModel& rows, const QString& role, const QString& value) {
    for (int row = 0; row < rows.count(); ++row)
        if (rows.value(row, role).toString() == value) return row;
    return -1;
}

// An empty result means "not listed", which lets a caller poll with isEmpty() while a reload is
// under way. The title has to be unique in the list, since the first match supplies the id.
QString idOf(KeyedListModel& rows, const QString& idRole, const QString& title) {
    const int row = rowOf(rows, "title", title);
    return row < 0 ? QString() : rows.value(row, idRole).toString();
}

// Looks the row up by id on each call instead of keeping a row number, so it can sit inside a QTRY
// macro while a reload replaces or moves the rows.
bool enabledOf(KeyedListModel& rows, const QString& idRole, const QString& enableRole,
               const QString& id) {
    return rows.value(rowOf(rows, idRole, id), enableRole).toBool();
}

}  // namespace

// Qt Test runs the private slots one after another in the order they are declared. They share the
// session and the back end's data, so each takes its own row counts instead of relying on what
// another left.
class GoodsE2eTest : public QObject {
    Q_OBJECT

  private:
    SignedInConsole session;

  private slots:
    // When this check fails, Qt Test runs none of the test functions, and the session's own error
    // text appears as the reason.
    void initTestCase() { QVERIFY2(session.start(), qPrintable(session.lastError())); }

    void cleanupTestCase() { session.stop(); }

    // Runs before each test function. The snack bar service is one shared instance, so without
    // this a "操作成功" from an earlier test could satisfy a later check of last().
    void init() { SnackBarService::instance().clearHistory(); }

    void goods() {
        GoodsManagerFragmentViewModel manager;
        GoodsPageViewModel& all = *manager.existingPage(0);
        // The failure text and the row count mean something only once the first load has ended, so
        // both checks come after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(!all.loading(), kWait);
        QVERIFY2(all.failureText().isEmpty(), qPrintable(all.failureText()));
        QVERIFY(all.rows()->count() >= 4);
        // A tab's page does not exist until the tab is first chosen, so this has to come before
        // existingPage(4) is dereferenced.
        manager.setCurrentIndex(4);
        GoodsPageViewModel& inquiry = *manager.existingPage(4);
        QTRY_VERIFY_WITH_TIMEOUT(!inquiry.loading(), kWait);
        // Taken after the load has ended; a count read earlier would belong to an unfilled list
        // and make every later before + 1 comparison wrong.
        const int before = inquiry.rows()->count();
        KeyedListModel& rows = *inquiry.rows();

        // Create: sealed, with the kind of the tab; 19.99 as 1999 cents.
        QSignalSpy forms(&inquiry, &GoodsPageViewModel::formRequested);
        // The page emits formRequested during this call, so the spy has to be connected beforehand
        // and its first entry can be read on the next line.
        inquiry.openCreateForm();
        auto* form = forms.at(0).at(0).value<CreateOrEditAgentServiceViewModel*>();
        form->nameField()->edit("端到端问诊");
        form->feeField()->edit("19.99");
        form->discountField()->edit("95");
        form->secondaryDiscountField()->edit("90");
        // Connected before submit() so that the signal cannot be missed. closeRequested comes
        // after the back end's answer, which is why the test waits for it instead of checking at
        // once.
        QSignalSpy closed(form, &CreateOrEditAgentServiceViewModel::closeRequested);
        QVERIFY(form->submit());
        QVERIFY(closed.wait(kWait));
        // closeRequested only asks for closing. The test stands in for the sheet here, so it ends
        // the form itself.
        form->discard();
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), before + 1, kWait);
        const QString id = idOf(rows, "goodsId", "端到端问诊");
        QVERIFY(!id.isEmpty());
        // The whole way round for the fee: "19.99" was typed, sent as 1999 cents, listed again by
        // the back end and formatted back to ￥19.99. The differing discounts, 95 and 90, would
        // show a swap.
        QCOMPARE(rows.value(rowOf(rows, "goodsId", id), "subtitle").toString(),
                 QStringLiteral("单价：￥19.99 首次折扣:95% 再次购买折扣:90%"));
        // A new item starts off sale, so switching it on below is a real change.
        QCOMPARE(enabledOf(rows, "goodsId", "enable", id), false);

        // On, then off again: each shows after its reload.
        inquiry.setEnabled(id, true);
        // The first switch has to be visible before the second is sent; otherwise the wait for
        // "off" could be met by the old rows.
        QTRY_VERIFY_WITH_TIMEOUT(enabledOf(rows, "goodsId", "enable", id), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(SnackBarService::instance().last(), QStringLiteral("操作成功"),
                                  kWait);
        inquiry.setEnabled(id, false);
        QTRY_VERIFY_WITH_TIMEOUT(!enabledOf(rows, "goodsId", "enable", id), kWait);

        // Edit on the "全部" tab: plain body without the type; the kind stays.
        all.reload();
        QTRY_VERIFY_WITH_TIMEOUT(all.rows()->indexOf(id) >= 0, kWait);
        QSignalSpy allForms(&all, &GoodsPageViewModel::formRequested);
        all.openEditForm(id);
        auto* edit = allForms.at(0).at(0).value<CreateOrEditAgentServiceViewModel*>();
        QCOMPARE(edit->heading(), QStringLiteral("编辑服务"));
        // The form is filled from the listed item, with its 1999 cents turned back into the text a
        // user would type.
        QCOMPARE(edit->feeField()->text(), QStringLiteral("19.99"));
        edit->feeField()->edit("200");
        QSignalSpy editClosed(edit, &CreateOrEditAgentServiceViewModel::closeRequested);
        QVERIFY(edit->submit());
        QVERIFY(editClosed.wait(kWait));
        edit->discard();
        // The row is looked up anew at each poll because the reload after the edit may move it. A
        // whole amount is shown without decimals: ￥200, not ￥200.00.
        QTRY_COMPARE_WITH_TIMEOUT(all.rows()->value(all.rows()->indexOf(id), "subtitle").toString(),
                                  QStringLiteral("单价：￥200 首次折扣:95% 再次购买折扣:90%"),
                                  kWait);
        QCOMPARE(all.rows()->value(all.rows()->indexOf(id), "badgeText").toString(),
                 QStringLiteral("问诊服务"));

        // Delete, on the kind's tab shown again (its rows are older than the
        // edit on "全部" until then, and take no action).
        inquiry.deleteGoods(id);
        inquiry.setShown(true);
        // Being shown again starts the reload. Only once the rows count as current does the second
        // deleteGoods(id) take effect.
        QTRY_VERIFY_WITH_TIMEOUT(inquiry.rowsCurrent(), kWait);
        QVERIFY(rows.indexOf(id) >= 0);  // nothing was deleted from old rows
        inquiry.deleteGoods(id);
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), before, kWait);
        QCOMPARE(rows.indexOf(id), -1);
    }

    // An item switched on from "全部" shows on sale on its kind's tab when
    // that tab is shown again (so without edit and delete), and the kind
    // tab's creation and deletion show on "全部" with its count.
    void goodsTabsStayFresh() {
        GoodsManagerFragmentViewModel manager;
        GoodsPageViewModel& all = *manager.existingPage(0);
        // The test plays the part of the view: setCurrentIndex makes a page, while setShown tells
        // each page separately whether it is visible.
        all.setShown(true);
        QTRY_VERIFY_WITH_TIMEOUT(!all.loading(), kWait);
        manager.setCurrentIndex(1);
        GoodsPageViewModel& agency = *manager.existingPage(1);
        // Hidden before the kind's tab changes anything, so that "全部" goes stale and waits instead
        // of reloading at once.
        all.setShown(false);
        agency.setShown(true);
        QTRY_VERIFY_WITH_TIMEOUT(agency.rows()->count() > 0, kWait);

        // Made on the kind's tab: off sale there, and on "全部" once shown.
        const int allBefore = all.rows()->count();
        QSignalSpy forms(&agency, &GoodsPageViewModel::formRequested);
        agency.openCreateForm();
        auto* form = forms.at(0).at(0).value<CreateOrEditAgentServiceViewModel*>();
        form->nameField()->edit("新鲜度代办");
        form->feeField()->edit("10");
        form->discountField()->edit("100");
        form->secondaryDiscountField()->edit("100");
        QSignalSpy closed(form, &CreateOrEditAgentServiceViewModel::closeRequested);
        QVERIFY(form->submit());
        QVERIFY(closed.wait(kWait));
        form->discard();
        QTRY_VERIFY_WITH_TIMEOUT(!idOf(*agency.rows(), "goodsId", "新鲜度代办").isEmpty(), kWait);
        const QString id = idOf(*agency.rows(), "goodsId", "新鲜度代办");
        // The creation on the other tab has marked this hidden page as outdated. It still holds
        // allBefore rows until setShown(true) makes it load again.
        QVERIFY(all.stale());
        agency.setShown(false);
        manager.setCurrentIndex(0);
        all.setShown(true);
        QTRY_COMPARE_WITH_TIMEOUT(all.rows()->count(), allBefore + 1, kWait);

        // Switched on from "全部": the kind's tab, shown again, has it on sale.
        all.setEnabled(id, true);
        QTRY_VERIFY_WITH_TIMEOUT(enabledOf(*all.rows(), "goodsId", "enable", id), kWait);
        // The same rule in the other direction: a change made on "全部" marks the hidden kind tab as
        // outdated.
        QVERIFY(agency.stale());
        QVERIFY(!enabledOf(*agency.rows(), "goodsId", "enable", id));  // hidden: not yet
        all.setShown(false);
        agency.setShown(true);
        QTRY_VERIFY_WITH_TIMEOUT(enabledOf(*agency.rows(), "goodsId", "enable", id), kWait);

        // Switched off and deleted on the kind's tab: gone from "全部".
        agency.setEnabled(id, false);
        QTRY_VERIFY_WITH_TIMEOUT(!enabledOf(*agency.rows(), "goodsId", "enable", id), kWait);
        agency.deleteGoods(id);
        QTRY_COMPARE_WITH_TIMEOUT(agency.rows()->indexOf(id), -1, kWait);
        agency.setShown(false);
        all.setShown(true);
        QTRY_COMPARE_WITH_TIMEOUT(all.rows()->count(), allBefore, kWait);
        QCOMPARE(all.rows()->indexOf(id), -1);
        // The count text has to follow the reloaded rows, so with four goods at the start it reads
        // "共 4 行" again.
        QCOMPARE(all.table()->countText(), QStringLiteral("共 %1 行").arg(allBefore));
    }

    void consultationPackages() {
        ConsultGoodsPageViewModel page;
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), kWait);
        QVERIFY(page.rows()->count() >= 3);
        KeyedListModel& rows = *page.rows();
        const int before = rows.count();

        // One spy serves both forms: entry 0 is the create form and entry 1, further down, the
        // edit form.
        QSignalSpy forms(&page, &ConsultGoodsPageViewModel::formRequested);
        page.openCreateForm();
        auto* form = forms.at(0).at(0).value<CreateOrEditConsultViewModel*>();
        form->nameField()->edit("端到端咨询");
        form->feeField()->edit("0.01");
        form->discountField()->edit("100");
        form->secondaryDiscountField()->edit("100");
        // The duration is a number of days, so 14 comes back as "服务时长：14天" at the head of the
        // subtitle.
        form->durationField()->edit("14");
        QSignalSpy closed(form, &CreateOrEditConsultViewModel::closeRequested);
        QVERIFY(form->submit());
        QVERIFY(closed.wait(kWait));
        form->discard();
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), before + 1, kWait);
        const QString id = idOf(rows, "goodsId", "端到端咨询");
        QCOMPARE(rows.value(rows.indexOf(id), "subtitle").toString(),
                 QStringLiteral("服务时长：14天 单价：￥0.01 首次折扣:100% 再次购买折扣:100%"));

        page.setEnabled(id, true);
        QTRY_VERIFY_WITH_TIMEOUT(enabledOf(rows, "goodsId", "enable", id), kWait);
        page.setEnabled(id, false);
        QTRY_VERIFY_WITH_TIMEOUT(!enabledOf(rows, "goodsId", "enable", id), kWait);

        page.openEditForm(id);
        auto* edit = forms.at(1).at(0).value<CreateOrEditConsultViewModel*>();
        QCOMPARE(edit->durationField()->text(), QStringLiteral("14"));
        edit->durationField()->edit("30");
        QSignalSpy editClosed(edit, &CreateOrEditConsultViewModel::closeRequested);
        QVERIFY(edit->submit());
        QVERIFY(editClosed.wait(kWait));
        edit->discard();
        // The edit changed just the duration, so comparing the start of the subtitle is enough to
        // tell the new row from the old.
        QTRY_VERIFY_WITH_TIMEOUT(
            rows.value(rows.indexOf(id), "subtitle").toString().startsWith("服务时长：30天"),
            kWait);

        page.deleteGoods(id);
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), before, kWait);
    }

    void inquiryDurationServices() {
        InquiryDurationServiceContentViewModel page;
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), kWait);
        KeyedListModel& rows = *page.rows();
        const int before = rows.count();
        QVERIFY(before >= 2);

        page.openCreateForm();
        // This form is a page on the session's navigator, not a sheet requested by signal. It is
        // therefore fetched from the top of the stack, and no closeRequested or discard is
        // involved.
        auto* form = session.top<CreateOrEditInquiryDurationServiceViewModel>();
        QVERIFY(form);
        form->loadPlans();
        // The plans arrive after loadPlans() from the back end. Two rows are needed because the
        // choice made next is looked for in row 1 when the service is edited.
        QTRY_VERIFY_WITH_TIMEOUT(form->planChoice()->rows()->count() >= 2, kWait);
        form->choosePlan(1);
        form->setType(2);
        form->nameField()->edit("端到端时长");
        // Zero is accepted for the starting hour and for a stage's fee, as the successful submit
        // shows; a goods fee of 0 is refused.
        form->hourStartField()->edit("0");
        form->hourFeeField()->edit("19.99");
        form->step1FeeField()->edit("0");
        form->step2FeeField()->edit("5");
        form->step3FeeField()->edit("10.5");
        QVERIFY(form->submit());
        // A successful save takes the form off the stack, so a depth of 1 means that just the root
        // page is left. A refused save would let this wait run out.
        QTRY_VERIFY_WITH_TIMEOUT(session.navigator().depth() == 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), before + 1, kWait);
        const QString id = idOf(rows, "serviceId", "端到端时长");
        QVERIFY(!id.isEmpty());
        const int row = rows.indexOf(id);
        QCOMPARE(rows.value(row, "badgeText").toString(), QStringLiteral("问诊"));
        QVERIFY(
            rows.value(row, "subtitle").toString().contains(QStringLiteral("每小时费用:￥19.99")));
        QVERIFY(rows.value(row, "subtitle")
                    .toString()
                    .contains(QStringLiteral("小时内第三阶段费用:￥10.5")));

        page.setEnabled(id, true);
        QTRY_VERIFY_WITH_TIMEOUT(enabledOf(rows, "serviceId", "enable", id), kWait);
        page.setEnabled(id, false);
        QTRY_VERIFY_WITH_TIMEOUT(!enabledOf(rows, "serviceId", "enable", id), kWait);

        // Edit: the saved plan is checked in the sheet; switch the type.
        page.openEditForm(id);
        auto* edit = session.top<CreateOrEditInquiryDurationServiceViewModel>();
        QVERIFY(edit);
        edit->loadPlans();
        QTRY_VERIFY_WITH_TIMEOUT(edit->planChoice()->rows()->count() >= 2, kWait);
        // The choice made at creation has to survive the round trip: the plan id saved with the
        // service is matched against the freshly loaded plans.
        QCOMPARE(edit->planChoice()->rows()->value(1, "chosen").toBool(), true);
        // The other fields keep the values loaded from the service, so the form passes its checks
        // with nothing else filled in. Type 2 showed as "问诊"; type 1 shows as "代办".
        edit->setType(1);
        QVERIFY(edit->submit());
        QTRY_VERIFY_WITH_TIMEOUT(session.navigator().depth() == 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(rows.value(rows.indexOf(id), "badgeText").toString(),
                                  QStringLiteral("代办"), kWait);

        page.deleteService(id);
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), before, kWait);
    }
};

// The .moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
AGENT_TEST_MAIN(GoodsE2eTest, Core)
#include "goods_e2e_test.moc"
