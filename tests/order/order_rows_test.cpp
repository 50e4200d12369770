// What the agency order list and the detail pages show of an order: the
// row's cells and badges, the page count and order, the entries of each
// page, and when the two staff actions are offered.
#include <QTest>

#include "json/fast_json.h"
#include "order/agent_order_rows.h"
#include "order/agent_order_sections.h"
#include "order/order_list_table.h"
#include "order_samples.h"
#include "page/complete_entity.h"
#include "test_main.h"

using namespace agent;
using order_samples::Json;

namespace {

AgentOrderRespondV2Entity orderFrom(const Json& json) {
    return AgentOrderRespondV2Entity::fromJson(json);
}

// Keeps the badge order, so one list comparison catches a wrong, missing or swapped badge; colours
// are not covered.
QStringList badgeTexts(const QList<OrderBadge>& badges) {
    QStringList texts;
    for (const OrderBadge& badge : badges) texts.append(badge.text);
    return texts;
}

QStringList entryTitles(const OrderSection& section) {
    QStringList titles;
    for (const OrderEntry& entry : section.entries) titles.append(entry.title);
    return titles;
}

// The pointer reaches into `section.entries`, so the section has to outlive its use. The first of
// several equal titles wins, and a title not on the page gives null, which is how a test shows
// that an entry was left out.
const OrderEntry* entryTitled(const OrderSection& section, const QString& title) {
    for (const OrderEntry& entry : section.entries)
        if (entry.title == title) return &entry;
    return nullptr;
}

// The page at `index` of the order, the page count worked out as the dialog does.
OrderSection pageOf(const Json& json, int index, bool remote) {
    // `index` counts from 0. The page count and the page need the same `remote`, because it shifts
    // the pages: at step 4, index 2 is 远程服务 with remote service and 患者资料 without.
    const AgentOrderRespondV2Entity order = orderFrom(json);
    return agentSection(order, index, agentPageCount(order.step, remote), remote);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and its
// namesake then runs once per table row, fetching the columns by name and type, so the two must be
// changed together.
class OrderRowsTest : public QObject {
    Q_OBJECT

  private slots:
    // The list is read for what its rows show and each order kept as its
    // text; the rows and the orders read back are those of reading every
    // order whole, in either parsed form, and what cannot be read is left
    // out the same way.
    void listRowsMatchTheWholeOrders_data() {
        QTest::addColumn<bool>("fastParsed");
        QTest::addColumn<bool>("remote");
        QTest::newRow("fast-parsed, remote") << true << true;
        QTest::newRow("fast-parsed, no remote") << true << false;
        QTest::newRow("a JSON value") << false << true;
    }
    // Reads the list twice, once whole as the reference and once through agentOrderRowsOf, then
    // compares index by index: the cells of the row first, then the order read back from its kept
    // record.
    void listRowsMatchTheWholeOrders() {
        QFETCH(bool, fastParsed);
        QFETCH(bool, remote);
        Json list = Json::array();
        // Steps 0 to 7 with states 0, 2 and 4 make 24 orders. With the number and the odd order
        // below, the list has 26 elements, of which 25 can be read.
        for (int step = 0; step <= 7; ++step)
            for (int state = 0; state <= 4; state += 2)
                list.push_back(order_samples::agentOrder(
                    "o" + std::to_string(step) + "-" + std::to_string(state), step, state));
        list.push_back(42);  // no record
        Json odd = order_samples::agentOrder("odd", 3);
        odd["userName"] = "";
        odd["basicOrderInfo"] = "not a record";  // its part goes, the order stays
        // The quotes and the line break have to be escaped in JSON text, so this remark shows
        // whether an order kept as text comes back unchanged.
        odd["remark"] = "对方说：\"明天\"\n";
        list.push_back(odd);
        const std::string text = agent::dumpJson(list);
        const LazyJson result =
            fastParsed ? LazyJson(FastJsonDocument::parse(text)) : LazyJson(list);
        QVERIFY(!fastParsed || result.view().present());

        // The counter is not passed to the read, so it has to exist before the read starts. Its
        // count is copied to a plain number before the second counter is made, which keeps the
        // drops of the two readings apart.
        UnreadableRecords wholeDrops;
        const QList<AgentOrderRespondV2Entity> whole =
            readCompleteList<AgentOrderRespondV2Entity>(LazyJson(list));
        const int wholeDropped = wholeDrops.count();
        UnreadableRecords shownDrops;
        const AgentOrderRows made = agentOrderRowsOf(result, remote);
        QCOMPARE(shownDrops.count(), wholeDropped);
        // Pins the number, so that the two counts cannot agree merely by both being 0. The
        // unreadable part inside the odd order is not counted.
        QCOMPARE(wholeDropped, 1);

        // Rows and records are parallel: index i has to mean the same order in both, and a dropped
        // element leaves no gap in either.
        QCOMPARE(made.rows.size(), whole.size());
        QCOMPARE(made.records.size(), whole.size());
        for (qsizetype i = 0; i < whole.size(); ++i) {
            const AgentOrderRespondV2Entity& order = whole[i];
            // The row made from the order read whole, search text and wide
            // cells included.
            const QVariantList expected = orderListRow(order, remote);
            // The search text is compared by its texts (it has no equality of its own).
            QCOMPARE(made.rows[i].size(), expected.size());
            // The search text is the last cell, so the cells before it can be compared as one
            // slice.
            const qsizetype search = expected.size() - 1;
            QCOMPARE(made.rows[i].mid(0, search), expected.mid(0, search));
            QCOMPARE(made.rows[i][search].value<RowSearchText>().lowered,
                     expected[search].value<RowSearchText>().lowered);
            QCOMPARE(made.rows[i][search].value<RowSearchText>().hiddenFields,
                     expected[search].value<RowSearchText>().hiddenFields);
            const std::optional<AgentOrderRespondV2Entity> read =
                made.records.read<AgentOrderRespondV2Entity>(i);
            QVERIFY(read.has_value());
            QVERIFY2(*read == order, order.id.toUtf8());
        }
        QVERIFY(!made.records.read<AgentOrderRespondV2Entity>(whole.size()).has_value());
    }

    // Each case gives just the JSON fields it needs. Left-out fields take their defaults: without
    // `state` the order shows as 订单进行中, and without a payment state a badge has no suffix.
    void rows_data() {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("badges");

        // The first five characters of U20240501xyz give U2024, and three asterisks stand for the
        // rest. Payment value 2 adds the paid suffix.
        QTest::newRow("no user name: the start of the user id")
            << QByteArray(
                   R"({"userName":"","userId":"U20240501xyz","step":1,"basicPaymentState":{"value":2}})")
            << false << "U2024***"
            << "订单进行中" << QStringList{"代办服务(已支付)"};
        QTest::newRow("a user id shorter than five characters")
            << QByteArray(R"({"userId":"U1","state":1})") << false << "U1***"
            << "订单已完成" << QStringList{};
        QTest::newRow("state 5 has no badge, step 0 no service badge")
            << QByteArray(R"({"userName":"王五","state":5,"step":0})") << true << "王五"
            << "" << QStringList{};
        // Payment value 1 adds the suffix for awaiting payment. An `appendNeeded` of 0 adds no
        // badge here, while the -1 of the next case, at step 3, adds 无需加号.
        QTest::newRow("step 2 without added registration")
            << QByteArray(
                   R"({"userName":"u","step":2,"appendNeeded":0,"basicPaymentState":{"value":1},"state":2})")
            << true << "u"
            << "订单已取消" << QStringList{"代办服务(待支付)", "挂号信息"};
        QTest::newRow("remote service needed but not supported")
            << QByteArray(
                   R"({"userName":"u","step":3,"appendNeeded":-1,"remoteServiceNeeded":1,"state":3})")
            << false << "u"
            << "订单已关闭" << QStringList{"代办服务", "挂号信息", "无需加号"};
        // The suffix from `registrationPaymentState` goes on 加号服务, not on 挂号信息.
        QTest::newRow("remote service supported and needed")
            << QByteArray(
                   R"({"userName":"u","step":3,"appendNeeded":1,"registrationPaymentState":{"value":2},)"
                   R"("remoteServiceNeeded":1,"remoteServicePaymentState":{"value":1},"state":4})")
            << true << "u"
            << "订单已退款"
            << QStringList{"代办服务", "挂号信息", "加号服务(已支付)", "远程服务(待支付)"};
        QTest::newRow("remote service supported, not needed")
            << QByteArray(R"({"userName":"u","step":3,"remoteServiceNeeded":-1})") << true << "u"
            << "订单进行中" << QStringList{"代办服务", "挂号信息", "无需远程"};
        QTest::newRow("a payment value of 3 has no suffix")
            << QByteArray(
                   R"({"userName":"u","step":5,"basicPaymentState":{"value":3},"inquiryPaymentState":{"value":2}})")
            << false << "u"
            << "订单进行中" << QStringList{"代办服务", "挂号信息", "问诊时长(已支付)"};
    }
    // Account, state badge and service badges come from separate functions and are checked
    // separately. A missing state badge becomes a null QString, which compares equal to the empty
    // text in the table.
    void rows() {
        QFETCH(QByteArray, order);
        QFETCH(bool, remote);
        QFETCH(QString, account);
        QFETCH(QString, state);
        QFETCH(QStringList, badges);
        const AgentOrderRespondV2Entity entity = orderFrom(Json::parse(order.toStdString()));
        QCOMPARE(accountText(entity.userName, entity.userId), account);
        const std::optional<OrderBadge> stateBadge = orderStateBadge(entity.state);
        QCOMPARE(stateBadge ? stateBadge->text : QString(), state);
        QCOMPARE(badgeTexts(agentServiceBadges(entity, remote)), badges);
    }

    void pages_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("step 4 with remote service")
            << 4 << true
            << QStringList{"基本信息(1/4)", "挂号信息(2/4)", "远程服务(3/4)", "患者资料(4/4)"};
        QTest::newRow("step 4 without remote service")
            << 4 << false << QStringList{"基本信息(1/3)", "挂号信息(2/3)", "患者资料(3/3)"};
        // The remote page would be the third, which step 2 does not reach, so nothing is taken off
        // the count: it stays 2.
        QTest::newRow("step 2 without remote service: no page left out")
            << 2 << false << QStringList{"基本信息(1/2)", "挂号信息(2/2)"};
        QTest::newRow("step 7 with remote service")
            << 7 << true
            << QStringList{"基本信息(1/7)", "挂号信息(2/7)", "远程服务(3/7)", "患者资料(4/7)",
                           "问诊时长(5/7)", "邮寄信息(6/7)", "订单已完成"};
        // The completion page counts toward the total though its own title has no number: step 7
        // less the remote page leaves 6 pages, five of them numbered.
        QTest::newRow("step 7 without remote service")
            << 7 << false << QStringList{"基本信息(1/6)", "挂号信息(2/6)", "患者资料(3/6)",
                                         "问诊时长(4/6)", "邮寄信息(5/6)", "订单已完成"};
        QTest::newRow("step 0 has no page") << 0 << true << QStringList{};
        // The count follows the step to 9, and so does the total in the titles, although the last
        // two pages have nothing to show.
        QTest::newRow("past the completion: empty pages") << 9 << true
                                                          << QStringList{"基本信息(1/9)",
                                                                         "挂号信息(2/9)",
                                                                         "远程服务(3/9)",
                                                                         "患者资料(4/9)",
                                                                         "问诊时长(5/9)",
                                                                         "邮寄信息(6/9)",
                                                                         "订单已完成",
                                                                         "",
                                                                         ""};
    }
    void pages() {
        QFETCH(int, step);
        QFETCH(bool, remote);
        QFETCH(QStringList, titles);
        const AgentOrderRespondV2Entity order = orderFrom(order_samples::agentOrder("42", step));
        const int count = agentPageCount(order.step, remote);
        QStringList shown;
        for (int i = 0; i < count; ++i) shown.append(agentSection(order, i, count, remote).title);
        QCOMPARE(shown, titles);
    }

    // The large step does not fit in 32 bits, so it has to be cut down before it is narrowed to an
    // int page count. A negative step gives 0 pages, not a negative count.
    void anAbsurdStepIsCut() {
        QCOMPARE(agentPageCount(1'000'000'000'000, true), kMaxOrderPages);
        QCOMPARE(agentPageCount(-3, false), 0);
    }

    void basicPage() {
        const OrderSection page = pageOf(order_samples::agentOrder("42", 1), 0, true);
        // This comparison also fixes the number of entries at six. It ends the test on failure, so
        // the indexes used below are in range.
        QCOMPARE(entryTitles(page),
                 (QStringList{"就诊人信息", "预约办理信息", "代办信息", "确诊疾病:高血压",
                              "订单编号:basic-NO-1", "费用"}));
        QCOMPARE(page.entries[0].text, QStringLiteral("张三 41岁 女"));
        QCOMPARE(page.entries[0].badge->text, QStringLiteral("代办服务(已支付)"));
        QCOMPARE(page.entries[1].text,
                 QStringLiteral("预约办理区域:仁和医院 主院区\n预约办理时段:2024-05-02 09:30"));
        QCOMPARE(page.entries[2].text,
                 QStringLiteral("就诊医院:仁和医院(主院区)\n就诊日期:2024-05-02\n就诊时间:09:30"));
        QCOMPARE(page.entries[3].text, QStringLiteral("需求描述:陪诊取药"));
        QCOMPARE(page.entries[4].text, QStringLiteral("下单时间:2024-05-01 08:00:00"));
        // The number to copy is the bare one, without the label that the title puts before it.
        QCOMPARE(page.entries[4].copyNumber, QStringLiteral("basic-NO-1"));
        // 折扣 is the share of the unit price that is charged: at 100% the charge equals the unit
        // price, 199.00.
        QCOMPARE(page.entries[5].text, QStringLiteral("收费:199.00\n单价:199.00\n折扣:100%"));
    }

    void basicPageWithoutProcessDateLeavesOutTheVisit() {
        Json json = order_samples::agentOrder("42", 1);
        json["basicOrderInfo"]["processDate"] = "";
        // A `sex` of 0 is a real value, shown as 男, and does not count as missing; the unchanged
        // sample shows 女.
        json["basicOrderInfo"]["sex"] = 0;
        const OrderSection page = pageOf(json, 0, true);
        QVERIFY(!entryTitled(page, "代办信息"));
        QCOMPARE(page.entries[0].text, QStringLiteral("张三 41岁 男"));
    }

    // Two things vary, the payment value and whether the order has an added registration. Without
    // the latter 加号服务费 goes and 挂号凭条 appears. With payment value 0 both fee entries go, even
    // though the added registration is there, and the badge falls back to 挂号信息.
    void registrationPage_data() {
        QTest::addColumn<int>("payment");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("paid, with added registration")
            << 2 << true << "加号服务(已支付)"
            << QStringList{"就诊人信息",      "订单编号:reg-NO-1", "加号费用",        "加号服务费",
                           "确诊疾病:高血压", "挂号信息",          "电子就诊卡二维码"};
        QTest::newRow("awaiting payment, no added registration")
            << 1 << false << "加号服务(待支付)"
            << QStringList{"就诊人信息", "订单编号:reg-NO-1", "加号费用",        "确诊疾病:高血压",
                           "挂号信息",   "挂号凭条",          "电子就诊卡二维码"};
        QTest::newRow("payment value 0")
            << 0 << true << "挂号信息"
            << QStringList{"就诊人信息", "订单编号:reg-NO-1", "确诊疾病:高血压", "挂号信息",
                           "电子就诊卡二维码"};
    }
    void registrationPage() {
        QFETCH(int, payment);
        QFETCH(bool, append);
        QFETCH(QString, badge);
        QFETCH(QStringList, titles);
        Json json = order_samples::agentOrder("42", 2);
        json["registrationPaymentState"]["value"] = payment;
        // The whole part is erased, not blanked, since its absence is what marks an order without
        // added registration.
        if (!append) json.erase("appendRegisteredOrderInfo");
        const OrderSection page = pageOf(json, 1, false);
        QCOMPARE(page.entries[0].badge->text, badge);
        QCOMPARE(entryTitles(page), titles);
        // The bar badge depends on the added registration alone: it is there for payment value 0
        // too.
        QCOMPARE(page.barBadge.has_value(), append);
        const OrderEntry* card = entryTitled(page, "电子就诊卡二维码");
        // The title comparison above has already shown that the entry exists, so the pointer is
        // not null.
        QCOMPARE(card->imageSize, 300);
        // value(0) gives a default value for an empty list, so a missing image fails the check
        // instead of reading out of range.
        QVERIFY(card->images.value(0).toString().endsWith("qr-1.png"));
        QCOMPARE(entryTitled(page, "挂号信息")->text,
                 QStringLiteral("就诊医院:仁和医院(主院区)\n就诊日期:2024-05-02\n就诊科室:"
                                "心内科\n就诊医生:王医生\n就诊时间:09:30"));
    }

    // A missing remote-service order is a normal state of this page, not a gap: one entry remains,
    // with a badge saying that no remote service is needed.
    void remotePage_data() {
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("entries");
        QTest::newRow("with a remote-service order") << true << "远程服务(待支付)" << 3;
        QTest::newRow("without") << false << "无需远程" << 1;
    }
    void remotePage() {
        QFETCH(bool, ordered);
        QFETCH(QString, badge);
        QFETCH(int, entries);
        Json json = order_samples::agentOrder("42", 3);
        if (!ordered) json.erase("remoteServiceOrderInfo");
        const OrderSection page = pageOf(json, 2, true);
        QCOMPARE(page.entries[0].badge->text, badge);
        QCOMPARE(page.entries.size(), entries);
    }

    // The button needs step 4 and, when the documents come by post, an express number as well. The
    // trailing space in each text is part of what is compared.
    void inquiryDurationButton_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("sendByPost");
        QTest::addColumn<QString>("expressNumber");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("postText");
        QTest::newRow("not by post at step 4") << 4 << false << "" << true << "否 ";
        QTest::newRow("by post, number still missing")
            << 4 << true << "" << false << "是 (等待添加单号) ";
        QTest::newRow("by post with a number")
            << 4 << true << "SF1" << true << "是 (快递单号：SF1) ";
        QTest::newRow("past step 4") << 5 << false << "" << false << "否 ";
    }
    void inquiryDurationButton() {
        QFETCH(int, step);
        QFETCH(bool, sendByPost);
        QFETCH(QString, expressNumber);
        QFETCH(bool, offered);
        QFETCH(QString, postText);
        Json json = order_samples::agentOrder("42", step);
        // The temporary byte array lives to the end of this statement, so the pointer stays valid
        // throughout the call.
        json["resources"] =
            order_samples::resources(sendByPost, expressNumber.toUtf8().constData());
        const OrderSection page = pageOf(json, 3, true);
        // Only the name is compared, because the numbering after it changes with the step: (4/4)
        // at step 4, (4/5) at step 5.
        QCOMPARE(page.title.left(4), QStringLiteral("患者资料"));
        QCOMPARE(page.action == OrderSectionAction::AddInquiryDuration, offered);
        QCOMPARE(entryTitled(page, "是否邮寄资料")->text, postText);
        QCOMPARE(entryTitled(page, "患者提交资料")->images.size(), 2);
    }

    void inquiryPage() {
        const OrderSection page = pageOf(order_samples::agentOrder("42", 5), 4, true);
        QCOMPARE(entryTitles(page), (QStringList{"就诊人信息", "问诊时长:1.5小时", "标准问诊时长",
                                                 "订单编号:dur-NO-1", "费用"}));
        QCOMPARE(page.entries[0].badge->text, QStringLiteral("问诊时长服务费(待支付)"));
        QCOMPARE(page.entries[1].text,
                 QStringLiteral("开始时间:2024-05-01 09:00\n离开时间:2024-05-01 10:30"));
        QCOMPARE(page.entries[2].badge->text, QStringLiteral("按时计费"));
        QCOMPARE(page.entries[2].badge->color, badge_color::kCyan);
        QVERIFY(page.entries[2].smallBadge);
        // The text ends in a line break followed by 18 spaces. Both belong to the expected value,
        // so trimming the text would fail here.
        QCOMPARE(page.entries[2].text,
                 QStringLiteral("计算方式:按小时计费\n计费起始小时数:1小时\n每小时费用:￥100.00\n"
                                "小时内第一阶段费用:￥10.00\n小时内第二阶段费用:￥20.00\n"
                                "小时内第三阶段费用:￥30.00\n") +
                     QString(18, ' '));
        QCOMPARE(page.entries[4].text, QStringLiteral("￥150.00"));
    }

    // The button is offered only while the documents are to be returned and no number is known. A
    // number replaces it with the 已寄出 entry, and with nothing to return the recipient entry goes
    // too.
    void expressNumberButton_data() {
        QTest::addColumn<int>("trackBack");
        QTest::addColumn<QString>("expressNumber");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("to be returned, no number yet")
            << 1 << "" << true << QStringList{"就诊人信息", "是否需寄回", "收件信息"};
        QTest::newRow("returned with a number")
            << 1 << "SF9" << false << QStringList{"就诊人信息", "是否需寄回", "收件信息", "已寄出"};
        QTest::newRow("not to be returned")
            << 0 << "" << false << QStringList{"就诊人信息", "是否需寄回"};
    }
    void expressNumberButton() {
        QFETCH(int, trackBack);
        QFETCH(QString, expressNumber);
        QFETCH(bool, offered);
        QFETCH(QStringList, titles);
        Json json = order_samples::agentOrder("42", 6);
        json["trackBack"] = order_samples::trackBack(trackBack, expressNumber.toUtf8().constData());
        // Step 6 without remote service has five pages, so index 4 is the last one.
        const OrderSection page = pageOf(json, 4, false);
        QCOMPARE(page.title, QStringLiteral("邮寄信息(5/5)"));
        QCOMPARE(page.action == OrderSectionAction::AddExpressNumber, offered);
        QCOMPARE(entryTitles(page), titles);
        // The recipient entry exists only when something is to be returned; without this condition
        // entryTitled would give null in the last case.
        if (trackBack == 1)
            QCOMPARE(entryTitled(page, "收件信息")->text,
                     QStringLiteral("收件人:李四\n联系电话:13800000000\n收件地址:一路1号"));
    }

    // A part the page is made from is missing: the page says so and offers nothing.
    void missingPartsShowAPlaceholder_data() {
        QTest::addColumn<QByteArray>("missing");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::newRow("basic order") << QByteArray("basicOrderInfo") << 0 << "暂无基本订单信息";
        QTest::newRow("registration") << QByteArray("registrationOrderInfo") << 1 << "暂无挂号信息";
        QTest::newRow("documents") << QByteArray("resources") << 2 << "暂无患者资料";
        QTest::newRow("inquiry period") << QByteArray("duration") << 3 << "暂无问诊时长信息";
        QTest::newRow("return") << QByteArray("trackBack") << 4 << "暂无邮寄信息";
    }
    // Step 7 without remote service is used because it reaches all five pages of the table, at
    // indexes 0 to 4. The completion page at index 5 is not among the cases.
    void missingPartsShowAPlaceholder() {
        QFETCH(QByteArray, missing);
        QFETCH(int, index);
        QFETCH(QString, title);
        Json json = order_samples::agentOrder("42", 7);
        json.erase(missing.toStdString());
        const OrderSection page = pageOf(json, index, false);
        // The placeholder is looked for at the end, so the page may still have entries before it,
        // but none after it.
        QCOMPARE(page.entries.last().title, title);
        QCOMPARE(page.action, OrderSectionAction::None);
    }
};

AGENT_TEST_MAIN(OrderRowsTest, Core)
#include "order_rows_test.moc"
