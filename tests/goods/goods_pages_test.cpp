// The goods pages against the HTTPS fake back end: the tabs, badges and add
// button, the switch and its reload, deletion, and the agency-service form
// with its fields, messages, titles and what it sends.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "console_fixture.h"
#include "goods/create_or_edit_agent_service_view_model.h"
#include "goods/goods_manager_fragment_view_model.h"
#include "goods/goods_page_view_model.h"
#include "goods_samples.h"
#include "sealed_request.h"
#include "test_main.h"

using namespace agent;

namespace {

// Checks the goods pages and their form through the view models alone, with a fake back end that
// plays prepared answers and records requests. A page loads as soon as it is made, so the list
// answer has to be registered before the page is constructed. A form reaches the test through the
// page's formRequested signal, and a successful submit makes the page load again. On this one path
// POST lists and PUT creates, so the number of POSTs serves as the number of loads: one for the
// first, two after a change.
const QString kList = QStringLiteral("/manager/goods/");

// One item of each type code, 1 to 4, in that order, so that row n has type n + 1. The second and
// third are off sale.
Json mixedGoods() {
    return Json::array(
        {goodsJson("g-1", "门诊陪诊", 1, true), goodsJson("g-2", "专家加号", 2, false),
         goodsJson("g-3", "远程会诊", 3, false), goodsJson("g-4", "图文问诊", 4, true)});
}

// The form a page asks its sheet to show.
CreateOrEditAgentServiceViewModel* requestForm(GoodsPageViewModel& page,
                                               const std::function<void()>& open) {
    // The spy lives just for this call, which is enough because the signal is emitted while open()
    // runs. No request, or more than one, gives nullptr, so callers verify the pointer before
    // using it. The caller also has to discard the form.
    QSignalSpy spy(&page, &GoodsPageViewModel::formRequested);
    open();
    if (spy.size() != 1) return nullptr;
    return spy.at(0).at(0).value<CreateOrEditAgentServiceViewModel*>();
}

}  // namespace

// The fixture is set up once and reset before each data row, so each row starts with no recorded
// requests and a fresh sign-in.
class GoodsPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-g"));
    }

    // Only the first tab asks when the manager is made; the others when
    // first shown, each for its own type code.
    void onlyTheShownTabsAsk() {
        // The fake gives the same four goods whatever type is asked for, so the tabs are told
        // apart by the request bodies and not by their rows.
        fixture.answerSecured("POST", kList, mixedGoods());
        GoodsManagerFragmentViewModel manager;
        QCOMPARE(manager.tabLabels(),
                 (QStringList{"全部", "代办服务", "加号服务", "远程服务", "问诊服务"}));
        QTRY_VERIFY(!manager.existingPage(0)->loading());
        QCOMPARE(fixture.requestCount("POST", kList), 1);
        // A tab that was never shown has no page at all, which is why this gives null.
        QVERIFY(!manager.existingPage(3));
        manager.setCurrentIndex(3);
        QVERIFY(manager.existingPage(3));
        QTRY_COMPARE(fixture.requestCount("POST", kList), 2);
        const auto sent = fixture.requests("POST", kList);
        // Requests are kept in the order they arrived: the first tab's with type 0, then the
        // chosen tab's with its index, 3, as the type. The bodies are sealed and have to be opened
        // with the session's key.
        QCOMPARE(*openSealedRequest(sent[0].body, fixture.sharedKey()),
                 QStringLiteral(R"({"type":0})"));
        QCOMPARE(*openSealedRequest(sent[1].body, fixture.sharedKey()),
                 QStringLiteral(R"({"type":3})"));
    }

    void badgesAndTheAddButton_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("全部: badges, no add button")
            << 0 << QStringList{"代办服务", "加号服务", "远程服务", "问诊服务"} << false << "添加";
        // The page for type 2 still lists all four kinds here, so the empty badges show that the
        // page's own type decides, not the item's.
        QTest::newRow("a kind tab: no badges, the add button")
            << 2 << QStringList{"", "", "", ""} << true << "添加加号服务";
    }
    void badgesAndTheAddButton() {
        QFETCH(int, type);
        QFETCH(QStringList, badges);
        QFETCH(bool, canAdd);
        QFETCH(QString, tooltip);
        fixture.answerSecured("POST", kList, mixedGoods());
        GoodsPageViewModel page(type);
        QTRY_COMPARE(page.rows()->count(), 4);
        QStringList shown;
        for (int row = 0; row < 4; ++row) shown << page.rows()->value(row, "badgeText").toString();
        QCOMPARE(shown, badges);
        QCOMPARE(page.canAdd(), canAdd);
        if (canAdd) QCOMPARE(page.addTooltip(), tooltip);
        // The fee is listed in cents and shown in yuan with both decimals, followed by the first
        // and the repeat discount.
        QCOMPARE(page.rows()->value(0, "subtitle").toString(),
                 QStringLiteral("单价：￥199.99 首次折扣:95% 再次购买折扣:90%"));
        // The item's name is set into the question: "专家加号" gives "是否删除专家加号服务？".
        QCOMPARE(page.rows()->value(1, "deleteQuestion").toString(),
                 QStringLiteral("是否删除专家加号服务？"));
        // The "全部" tab has no form to add with.
        QSignalSpy forms(&page, &GoodsPageViewModel::formRequested);
        page.openCreateForm();
        // The signal would come during the call, so its absence can be checked straight away
        // without waiting.
        QCOMPARE(forms.size(), canAdd ? 1 : 0);
        if (canAdd) forms.at(0).at(0).value<CreateOrEditAgentServiceViewModel*>()->discard();
    }

    // An item on sale shows only its switch (edit and delete follow
    // `enable`); switching it off shows the change after the pause and the
    // reload, then "操作成功".
    void switchingOffBringsBackEditAndDelete() {
        fixture.answerSecured("POST", kList, Json::array({goodsJson("g-1", "门诊陪诊", 1, true)}));
        GoodsPageViewModel page(1);
        QTRY_COMPARE(page.rows()->count(), 1);
        QCOMPARE(page.rows()->value(0, "enable").toBool(), true);

        fixture.answerSecured("POST", "/manager/goods/g-1/off",
                              goodsJson("g-1", "门诊陪诊", 1, false));
        // Replaces the earlier list answer and has to be in place before the switch. The page
        // takes the new state from the reload, so with the old answer the item would still be on
        // sale.
        fixture.answerSecured("POST", kList, Json::array({goodsJson("g-1", "门诊陪诊", 1, false)}));
        QElapsedTimer timer;
        timer.start();
        page.setEnabled("g-1", false);
        QTRY_COMPARE(fixture.requestCount("POST", kList), 2);
        // The timer starts before the switch and is read once the second list request has arrived,
        // so the pause between the switch's answer and the reload falls within it.
        QVERIFY(timer.elapsed() >= 200);
        QTRY_COMPARE(page.rows()->value(0, "enable").toBool(), false);
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("操作成功"));
        QCOMPARE(fixture.requestCount("POST", "/manager/goods/g-1/off"), 1);
        // The new state is carried by the path's "off", so the body stays empty.
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", "/manager/goods/g-1/off")[0]),
                 QString());
    }

    void aFailedSwitchShowsTheMessageAndKeepsTheValue() {
        fixture.answerSecured("POST", kList, Json::array({goodsJson("g-1", "门诊陪诊", 1, false)}));
        GoodsPageViewModel page(1);
        QTRY_COMPARE(page.rows()->count(), 1);
        fixture.answerFailure("POST", "/manager/goods/g-1/on", "服务不存在");
        page.setEnabled("g-1", true);
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("服务不存在"));
        // Gives an unwanted reload time to arrive. Without this the count below could be read too
        // early and pass by chance.
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("POST", kList), 1);
        QCOMPARE(page.rows()->value(0, "enable").toBool(), false);
    }

    void deleting_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("lists");
        QTest::addColumn<QString>("snackBar");
        // The answer carries the message "删除成功", yet the snack bar stays empty; the shorter list
        // is the sign of success.
        QTest::newRow("success reloads quietly") << true << 2 << QString();
        QTest::newRow("failure says 操作失败, not the message") << false << 1 << "操作失败";
    }
    void deleting() {
        QFETCH(bool, succeeds);
        QFETCH(int, lists);
        QFETCH(QString, snackBar);
        fixture.answerSecured("POST", kList, Json::array({goodsJson("g-2", "专家加号", 2, false)}));
        GoodsPageViewModel page(2);
        QTRY_COMPARE(page.rows()->count(), 1);
        if (succeeds)
            fixture.answerSecured("DELETE", "/manager/goods/g-2", true, "删除成功");
        else
            fixture.answerFailure("DELETE", "/manager/goods/g-2", "服务不存在");
        page.deleteGoods("g-2");
        QTRY_COMPARE(fixture.requestCount("DELETE", "/manager/goods/g-2"), 1);
        // For the failing row the expected count, 1, is already met, so this passes at once. The
        // quiet check after it is what would catch a late reload.
        QTRY_COMPARE(fixture.requestCount("POST", kList), lists);
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(ConsoleFixture::lastSnackBar(), snackBar);
    }

    // What a created item's fee becomes on the wire (sealed, with the type).
    void feesAreSentInCents_data() {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("plaintext");
        QTest::newRow("0.01 is 1 cent")
            << "0.01"
            << R"({"goodsName":"陪诊","discount":100,"type":1,"fee":1,"secondaryDiscount":1})";
        // In binary floating point 19.99 times 100 comes out slightly below 1999, and cutting that
        // off would give 1998. This row holds the conversion to the exact cent.
        QTest::newRow("19.99 is 1999")
            << "19.99"
            << R"({"goodsName":"陪诊","discount":100,"type":1,"fee":1999,"secondaryDiscount":1})";
        // 1.999 yuan is 199.9 cents; the fraction is cut off, giving 199 and not a rounded 200.
        QTest::newRow("1.999 drops the rest")
            << "1.999"
            << R"({"goodsName":"陪诊","discount":100,"type":1,"fee":199,"secondaryDiscount":1})";
    }
    void feesAreSentInCents() {
        QFETCH(QString, fee);
        QFETCH(QString, plaintext);
        fixture.answerSecured("POST", kList, Json::array());
        fixture.answerSecured("PUT", kList, true, "添加成功");
        GoodsPageViewModel page(1);
        // Waits for the first load to end with its empty list, so that the second list request
        // further down can only be the reload.
        QTRY_VERIFY(page.empty());
        CreateOrEditAgentServiceViewModel* form = requestForm(page, [&] { page.openCreateForm(); });
        QVERIFY(form);
        // The heading is built from the page's kind: type 1 gives "新建" followed by "代办服务".
        QCOMPARE(form->heading(), QStringLiteral("新建代办服务"));
        QSignalSpy closed(form, &CreateOrEditAgentServiceViewModel::closeRequested);
        form->nameField()->edit("陪诊");
        form->feeField()->edit(fee);
        form->discountField()->edit("100");
        form->secondaryDiscountField()->edit("1");
        QVERIFY(form->submit());
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("添加成功"));
        const auto sent = fixture.requests("PUT", kList);
        // Exactly one creation is expected, which also makes sent[0] below valid to read.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(*openSealedRequest(sent[0].body, fixture.sharedKey()), plaintext);
        // The completion reloads the list.
        QTRY_COMPARE(fixture.requestCount("POST", kList), 2);
        form->discard();
    }

    void fieldsRefuseWithTheirMessages_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "name"
                                    << ""
                                    << "请输入服务名称";
        QTest::newRow("empty fee") << "fee"
                                   << ""
                                   << "请输入服务费用";
        // A tenth of a cent is a number but comes to 0 whole cents, so it gets the same "正确的"
        // message as a plain 0.
        QTest::newRow("fee 0.001") << "fee"
                                   << "0.001"
                                   << "请输入正确的服务费用。如：200，199.98等";
        QTest::newRow("fee 0") << "fee"
                               << "0"
                               << "请输入正确的服务费用。如：200，199.98等";
        // Text that is no number gets another message than a number out of range: "请输入服务费用。"
        // without "正确的".
        QTest::newRow("fee 12元") << "fee"
                                  << "12元"
                                  << "请输入服务费用。如：200，199.98等";
        // Number parsers commonly accept "NaN" and "inf", so these two rows make sure that the
        // form treats them as text that is no number.
        QTest::newRow("fee NaN") << "fee"
                                 << "NaN"
                                 << "请输入服务费用。如：200，199.98等";
        QTest::newRow("fee inf") << "fee"
                                 << "inf"
                                 << "请输入服务费用。如：200，199.98等";
        // In cents this is 9223372036854775808, one more than the largest signed 64-bit value. It
        // has to be refused, not wrapped round to a negative fee.
        QTest::newRow("fee beyond 64-bit cents") << "fee"
                                                 << "92233720368547758.08"
                                                 << "请输入正确的服务费用。如：200，199.98等";
        // An empty message means that the field accepts the text. One cent is the smallest fee
        // that passes.
        QTest::newRow("fee 0.01") << "fee"
                                  << "0.01"
                                  << "";
        QTest::newRow("empty discount") << "discount"
                                        << ""
                                        << "请输入服务折扣";
        QTest::newRow("discount 0") << "discount"
                                    << "0"
                                    << "请输入正确的服务折扣。[1,100]";
        QTest::newRow("discount 101") << "discount"
                                      << "101"
                                      << "请输入正确的服务折扣。[1,100]";
        // Discounts are whole percentages, so a fraction is refused even though 85.5 lies between
        // 1 and 100.
        QTest::newRow("discount 85.5") << "discount"
                                       << "85.5"
                                       << "请输入正确的服务折扣。[1,100]";
        QTest::newRow("discount 100") << "discount"
                                      << "100"
                                      << "";
        QTest::newRow("empty repeat discount") << "secondary"
                                               << ""
                                               << "请输入再次消费折扣";
        // The repeat discount's message writes its range as [1~100], the first discount's as
        // [1,100]. The texts are compared exactly, so the two must not be merged.
        QTest::newRow("repeat discount 0") << "secondary"
                                           << "0"
                                           << "请输入正确的服务折扣。[1~100]";
        QTest::newRow("repeat discount 101") << "secondary"
                                             << "101"
                                             << "请输入正确的服务折扣。[1~100]";
        QTest::newRow("repeat discount 85.5") << "secondary"
                                              << "85.5"
                                              << "请输入正确的服务折扣。[1~100]";
        QTest::newRow("repeat discount 1") << "secondary"
                                           << "1"
                                           << "";
    }
    void fieldsRefuseWithTheirMessages() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Without an item this is a create form. The two null arguments do no harm because the
        // test edits a field and never submits.
        CreateOrEditAgentServiceViewModel form(std::nullopt, 1, nullptr, nullptr);
        FormField* f = field == "name"       ? form.nameField()
                       : field == "fee"      ? form.feeField()
                       : field == "discount" ? form.discountField()
                                             : form.secondaryDiscountField();
        // The check runs on edit itself, so the message is there without a submit.
        f->edit(text);
        QCOMPARE(f->error(), message);
    }

    // Submitted untouched, a create form fails on the fee (0.0) and both
    // discounts (0) and sends nothing.
    void anUntouchedCreateFormSendsNothing() {
        int commits = 0;
        // The callback counts calls instead of sending anything. Its failed result would matter
        // only if the form submitted despite its errors.
        CreateOrEditAgentServiceViewModel form(
            std::nullopt, 3,
            [&](const QString&, qint64, int, int, int, const std::optional<QString>&) {
                ++commits;
                return Pending<Resp>::failed("unexpected");
            },
            nullptr);
        QCOMPARE(form.feeField()->text(), QStringLiteral("0.0"));
        QCOMPARE(form.discountField()->text(), QStringLiteral("0"));
        // A false result means that the form stopped at its own checks. Submitting also puts the
        // messages on fields that were never edited, as the checks below show.
        QVERIFY(!form.submit());
        QCOMPARE(commits, 0);
        QCOMPARE(form.feeField()->error(),
                 QStringLiteral("请输入正确的服务费用。如：200，199.98等"));
        QCOMPARE(form.discountField()->error(), QStringLiteral("请输入正确的服务折扣。[1,100]"));
        QCOMPARE(form.secondaryDiscountField()->error(),
                 QStringLiteral("请输入正确的服务折扣。[1~100]"));
    }

    // Editing on the "全部" tab: the title has no kind, the request is the
    // plain edit without a type, and a failure leaves the form open with
    // the back end's message.
    void editingOnTheAllTab() {
        fixture.answerSecured("POST", kList, mixedGoods());
        GoodsPageViewModel page(0);
        QTRY_COMPARE(page.rows()->count(), 4);
        CreateOrEditAgentServiceViewModel* form =
            requestForm(page, [&] { page.openEditForm("g-3"); });
        QVERIFY(form);
        QCOMPARE(form->heading(), QStringLiteral("编辑服务"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("远程会诊"));
        // The form opens with the listed item's values, the fee already converted from cents to
        // the text a user would type.
        QCOMPARE(form->feeField()->text(), QStringLiteral("199.99"));
        QCOMPARE(form->discountField()->text(), QStringLiteral("95"));
        QCOMPARE(form->secondaryDiscountField()->text(), QStringLiteral("90"));

        // Registered after the form is open and before submit(). The price typed below passes the
        // form's own check, so the refusal comes from the back end.
        fixture.answerFailure("POST", "/manager/goods/g-3",
                              "服务费用应在 0.01 至 999999.99 元之间");
        QSignalSpy closed(form, &CreateOrEditAgentServiceViewModel::closeRequested);
        form->feeField()->edit("200");
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(),
                     QStringLiteral("服务费用应在 0.01 至 999999.99 元之间"));
        QCOMPARE(closed.size(), 0);
        // The form has to leave its submitting state after a failure, so that the user can correct
        // the value and send it again.
        QVERIFY(!form->submitting());
        const auto sent = fixture.requests("POST", "/manager/goods/g-3");
        QCOMPARE(sent.size(), 1);
        // The edited "200" goes out as 20000 cents, while the untouched fields are sent along with
        // their loaded values. The body can be read as sent because editing is not sealed.
        QCOMPARE(
            ConsoleFixture::bodyOf(sent[0]),
            QStringLiteral(
                R"({"goodsName":"远程会诊","discount":95,"fee":20000,"secondaryDiscount":90})"));
        form->discard();
    }

    // A record missing a field is left out; the others show.
    void anIncompleteRecordIsLeftOut() {
        Json list = mixedGoods();
        // Entry 1 is g-2. Without its "enable" the page cannot tell whether the item is on sale.
        list[1].erase("enable");
        fixture.answerSecured("POST", kList, list);
        GoodsPageViewModel page(0);
        // Waits for the load to end, not for a count, so a page that dropped the whole list would
        // fail the check for 3 at once.
        QTRY_VERIFY(!page.loading());
        QCOMPARE(page.rows()->count(), 3);
        QCOMPARE(page.rows()->indexOf("g-2"), -1);
    }

  private:
    ConsoleFixture fixture;
};

AGENT_TEST_MAIN(GoodsPagesTest, Core)
#include "goods_pages_test.moc"
