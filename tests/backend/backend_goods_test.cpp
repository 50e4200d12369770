// The service catalogue against a real agent-backend process: goods (the
// list and the creation sealed in the secure envelope and refused when
// tampered, stale or replayed), consultation packages and inquiry-duration
// services with the charging plans; yuan texts made from the cents exactly;
// refusals in Chinese; and the demo catalogue of `serve --demo`.
#include <QtTest>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;

// Keeps the object's own iteration order, so comparing the result with one of the lists below
// checks the order of the fields as well as their names.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// The switch is named enable here and in kServiceKeys but enabled in kConsultKeys; the families do
// not share one record shape.
const QStringList kGoodsKeys = {"id",        "fee",  "feeText", "discount", "secondaryDiscount",
                                "goodsName", "type", "enable"};
const QStringList kConsultKeys = {"id",  "goodsName", "discount",      "secondaryDiscount",
                                  "fee", "feeText",   "durationOfDay", "enabled"};
const QStringList kServiceKeys = {"id",
                                  "hourFee",
                                  "hourFeeText",
                                  "hourStart",
                                  "step1AppendFee",
                                  "step1AppendFeeText",
                                  "step2AppendFee",
                                  "step2AppendFeeText",
                                  "step3AppendFee",
                                  "step3AppendFeeText",
                                  "enable",
                                  "goodsName",
                                  "plan",
                                  "type"};

// Appends the whole text each time, so for a single Chinese character the count is in characters
// while the string grows by three bytes a step.
std::string repeated(const char* text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// The defaults are valid, so a refusal row spoils one argument and leaves the rest alone. Fee and
// discounts are Json rather than int so that a row can send a fraction or a text, such as 19.99 or
// "100".
Json goodsBody(const std::string& name, const Json& fee, int type = 1, const Json& discount = 95,
               const Json& secondaryDiscount = 90) {
    return Json{{"goodsName", name},
                {"discount", discount},
                {"type", type},
                {"fee", fee},
                {"secondaryDiscount", secondaryDiscount}};
}

Json consultBody(const std::string& name, const Json& fee, const Json& days) {
    return Json{{"discount", 95},
                {"secondaryDiscount", 90},
                {"name", name},
                {"fee", fee},
                {"durationOfDay", days}};
}

// Stage sets the first step's fee alone; the second and third stay at 2000 and 3000 cents. Plan is
// Json so that an index taken from the plan list can be passed straight on.
Json serviceBody(const std::string& name, const Json& plan, const Json& type,
                 const Json& hourFee = 8000, const Json& stage = 0) {
    return Json{{"hourFee", hourFee},
                {"hourStart", 1},
                {"step1AppendFee", stage},
                {"step2AppendFee", 2000},
                {"step3AppendFee", 3000},
                {"name", name},
                {"plan", plan},
                {"type", type}};
}

// A signed-in staff member of one backend. The process must be running and the account added with
// the password "pw" before this is constructed; callers check ok() before using it.
class Console : public SignedInClient {
  public:
    Console(const BackendProcess& backend, const std::string& account)
        : SignedInClient(backend.client(), account, "pw") {}

    // The goods of one type code, opened.
    Json goods(int type) { return opened(callSealed("POST", "goods/", Json{{"type", type}})); }
    // Hands back the opened result, so it suits creations expected to succeed. Tests of refusals
    // use callSealed or call and look at the status themselves.
    Json createGoods(const Json& body) { return opened(callSealed("PUT", "goods/", body)); }
};

}  // namespace

// The tests share one process and one signed-in console, and what a test creates stays unless it
// deletes it. Later tests therefore count relative to what they find or look records up by id.
class BackendGoodsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    // Has to run before the other tests that create goods: it expects exactly two goods in the
    // whole catalogue and none of type 4, while yuanTextsFromCents and sealedRequestsRefused leave
    // theirs behind.
    void goodsLifeSealed();
    void yuanTextsFromCents_data();
    void yuanTextsFromCents();
    void sealedRequestsRefused_data();
    void sealedRequestsRefused();
    void goodsRefusals_data();
    void goodsRefusals();
    void consultLife();
    void inquiryDurationLife();
    void inquiryDurationRefusals_data();
    void inquiryDurationRefusals();
    void demoCatalogue();

  private:
    // Declared before console_, so it is destroyed after it: the client goes away while the
    // process object still exists.
    BackendProcess backend_;
    std::unique_ptr<Console> console_;
};

// The order is fixed: the account can sign in only once the process runs and the account exists.
// If a check fails here QtTest skips the remaining tests, so they can use console_ without testing
// it for null.
void BackendGoodsTest::initTestCase() {
    QVERIFY2(backend_.start(), qPrintable(backend_.lastError()));
    QVERIFY(backend_.addAccount("staff", "pw", true));
    console_ = std::make_unique<Console>(backend_, "staff");
    QVERIFY(console_->ok());
}

// Create (sealed, off sale), list by kind and all, edit (plain body, no
// type), switch on and off, delete; every answer sealed.
void BackendGoodsTest::goodsLifeSealed() {
    Console& c = *console_;
    const Json created = c.createGoods(goodsBody("门诊陪诊", 19999, 2));
    QCOMPARE(keysOf(created), kGoodsKeys);
    QCOMPARE(created["feeText"], Json("199.99"));
    QCOMPARE(created["type"], Json(2));
    QCOMPARE(created["enable"], Json(false));
    const std::string id = created["id"];
    // A second kind, so that the filter below has something to leave out. This one is not deleted
    // at the end.
    c.createGoods(goodsBody("远程会诊", 50000, 3));

    // In a list request type 0 stands for all kinds; as the type of a new item it is refused (see
    // goodsRefusals_data).
    QCOMPARE(c.goods(0).size(), std::size_t{2});
    const Json kind = c.goods(2);
    QCOMPARE(kind.size(), std::size_t{1});
    QCOMPARE(kind[0], created);
    QCOMPARE(c.goods(4).size(), std::size_t{0});

    // Sends the body plain and opens the sealed answer. The discounts 100 and 1 are the two ends
    // of the accepted range, and 20000 cents must read "200" with no decimals. Type is left out
    // and must stay 2.
    const Json edited = c.securedResult("POST", "goods/" + id,
                                        Json{{"goodsName", "门诊陪诊(半日)"},
                                             {"discount", 100},
                                             {"fee", 20000},
                                             {"secondaryDiscount", 1}});
    QCOMPARE(edited["goodsName"], Json("门诊陪诊(半日)"));
    QCOMPARE(edited["feeText"], Json("200"));
    QCOMPARE(edited["type"], Json(2));

    QCOMPARE(c.securedResult("POST", "goods/" + id + "/on")["enable"], Json(true));
    // Reads the state back through the list, which shows that the switch was stored and not merely
    // echoed in the answer.
    QCOMPARE(c.goods(2)[0]["enable"], Json(true));
    QCOMPARE(c.securedResult("POST", "goods/" + id + "/off")["enable"], Json(false));

    const ApiAnswer removed = c.call("DELETE", "goods/" + id);
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.message(), "删除成功"s);
    QCOMPARE(c.goods(2).size(), std::size_t{0});
    const ApiAnswer again = c.call("DELETE", "goods/" + id);
    QCOMPARE(again.status, 404);
    QCOMPARE(again.message(), "服务不存在"s);
}

// Trailing zeros are dropped: 10 cents gives "0.1" and 20000 gives "200", while 1 keeps both
// places as "0.01". The rows 1 and 99999999 are also the smallest and largest fee accepted.
void BackendGoodsTest::yuanTextsFromCents_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("1999") << qint64{1999} << "19.99";
    QTest::newRow("20000") << qint64{20000} << "200";
    QTest::newRow("1") << qint64{1} << "0.01";
    QTest::newRow("10") << qint64{10} << "0.1";
    QTest::newRow("99999999") << qint64{99999999} << "999999.99";
}

// Every family answers the yuan text of its cents, without floating point.
void BackendGoodsTest::yuanTextsFromCents() {
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    Console& c = *console_;
    // A JSON string, so an answer carrying the amount as a number would not compare equal.
    const Json json = Json(text.toStdString());
    QCOMPARE(c.createGoods(goodsBody("价格", cents))["feeText"], json);
    const ApiAnswer package = c.call("PUT", "consult/goods/", consultBody("价格", cents, 1));
    QCOMPARE(package.body["result"]["feeText"], json);
    // Cents is passed twice, as the hourly fee and as the first stage fee, so one request checks
    // both texts.
    const ApiAnswer service =
        c.call("PUT", "inquiryDuration/", serviceBody("价格", 1, 1, cents, cents));
    QCOMPARE(service.body["result"]["hourFeeText"], json);
    QCOMPARE(service.body["result"]["step1AppendFeeText"], json);
}

void BackendGoodsTest::sealedRequestsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain body") << "plain"
                                << "请求格式错误";
    QTest::newRow("data altered") << "tampered"
                                  << "请求签名校验失败";
    // Over HTTP a wrong key gets the same message as altered data, although the envelope itself
    // tells Undecryptable from BadSignature.
    QTest::newRow("sealed with another key") << "otherKey"
                                             << "请求签名校验失败";
    QTest::newRow("a day old") << "stale"
                               << "请求已过期，请检查系统时间";
    QTest::newRow("replayed") << "replayed"
                              << "请求已处理，请勿重复提交";
}

// Neither a list nor a creation runs unless its envelope is authentic,
// fresh and new.
void BackendGoodsTest::sealedRequestsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    Console& c = *console_;
    const std::string key = c.session().sharedKey;
    const Json body = goodsBody("伪造服务", 100, 4);
    // Counted afresh for each row, because the replayed row really creates an item of type 4 that
    // stays in the catalogue.
    const std::size_t before = c.goods(4).size();
    Json sent;
    if (kind == "plain") {
        sent = body;
    } else if (kind == "tampered") {
        // The backend process judges age by its own clock, so these envelopes carry the real time
        // and not a fixed one as in the in-process tests.
        sent = sealRequest(body, key, currentTimeMs());
        std::string data = sent["data"];
        // Picks a replacement sure to differ from what is there. The hashes are left as they were,
        // so they no longer fit data.
        data[5] = data[5] == 'A' ? 'B' : 'A';
        sent["data"] = data;
    } else if (kind == "otherKey") {
        sent = sealRequest(body, std::string(43, 'A') + "=", currentTimeMs());
    } else if (kind == "stale") {
        sent = sealRequest(body, key, currentTimeMs() - 24LL * 3600 * 1000);
    } else {
        // The first sending must succeed; the identical envelope is then sent again below. Sealing
        // the body anew would make a different request and would not test the replay check.
        sent = sealRequest(body, key, currentTimeMs());
        QCOMPARE(c.call("PUT", "goods/", sent).status, 200);
    }
    const ApiAnswer answer = c.call("PUT", "goods/", sent);
    QCOMPARE(answer.status, 400);
    QCOMPARE(QString::fromStdString(answer.message()), message);
    // The replayed row gains one item from its first sending and none from its second; the other
    // rows must leave the count unchanged.
    QCOMPARE(c.goods(4).size(), before + (kind == "replayed" ? 1 : 0));
    // The list refuses a plain body too.
    if (kind == "plain") QCOMPARE(c.call("POST", "goods/", Json{{"type", 0}}).status, 400);
}

void BackendGoodsTest::goodsRefusals_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // Carries the body as JSON text in a QByteArray column, which needs no meta-type declaration
    // for Json; goodsRefusals parses it back.
    const auto row = [](const char* name, const Json& body, const char* message) {
        QTest::newRow(name) << QByteArray::fromStdString(body.dump()) << message;
    };
    // The name is one full-width space (U+3000), not an empty text, so a check that trims ASCII
    // spaces alone would let it through.
    row("blank name", goodsBody("　", 100), "请输入服务名称");
    // Characters, not bytes: 51 Chinese characters are 153 bytes.
    row("name of 51 characters", goodsBody(repeated("服", 51), 100), "服务名称不能超过50个字");
    // Fees travel in cents while the message speaks of yuan: 0.01 to 999999.99 yuan is 1 to
    // 99999999 cents. A fraction such as 19.99 is refused, not rounded to whole cents.
    row("fee 0", goodsBody("a", 0), "服务费用应在 0.01 至 999999.99 元之间");
    row("fee -1", goodsBody("a", -1), "服务费用应在 0.01 至 999999.99 元之间");
    row("fee 19.99 as a fraction", goodsBody("a", 19.99), "服务费用应在 0.01 至 999999.99 元之间");
    row("discount 0", goodsBody("a", 100, 1, 0), "服务折扣应为 1 至 100 之间的整数");
    row("discount 101", goodsBody("a", 100, 1, 101), "服务折扣应为 1 至 100 之间的整数");
    // The first discount is a valid 95, so the message has to name the second one.
    row("repeat discount 101", goodsBody("a", 100, 1, 95, 101),
        "再次消费折扣应为 1 至 100 之间的整数");
    row("type 0", goodsBody("a", 100, 0), "未知的服务类型");
    row("type 5", goodsBody("a", 100, 5), "未知的服务类型");
    // A value of the wrong JSON type gets a message naming the field, not the range message; the
    // text "100" is not converted to a number.
    row("fee as text", goodsBody("a", "100"), "参数错误：fee");
}

void BackendGoodsTest::goodsRefusals() {
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // The body is sealed correctly, so the 400 comes from the checks on its fields and not from
    // the envelope.
    const ApiAnswer answer = console_->callSealed("PUT", "goods/", Json::parse(body.toStdString()));
    QCOMPARE(answer.status, 400);
    QCOMPARE(answer.body["success"], Json(false));
    QCOMPARE(QString::fromStdString(answer.message()), message);
}

// Plain bodies and answers; the name goes in as "name" and comes back as
// "goodsName"; the id travels in the body.
void BackendGoodsTest::consultLife() {
    Console& c = *console_;
    const ApiAnswer created = c.call("PUT", "consult/goods/", consultBody("月度咨询", 1999, 30));
    QCOMPARE(created.status, 200);
    const Json record = created.body["result"];
    QCOMPARE(keysOf(record), kConsultKeys);
    QCOMPARE(record["goodsName"], Json("月度咨询"));
    QCOMPARE(record["durationOfDay"], Json(30));
    QCOMPARE(record["enabled"], Json(false));
    const std::string id = record["id"];

    const Json edit{{"id", id},           {"discount", 100}, {"secondaryDiscount", 1},
                    {"name", "季度咨询"}, {"fee", 2000},     {"durationOfDay", 90}};
    QCOMPARE(c.call("POST", "consult/goods/", edit).body["result"]["durationOfDay"], Json(90));
    QCOMPARE(c.call("POST", "consult/goods/changeState", Json{{"id", id}, {"enabled", true}})
                 .body["result"]["enabled"],
             Json(true));
    // Other tests leave packages in this list, so the edited one is searched for by id instead of
    // by position or count.
    const Json list = get(c.client(), "/manager/consult/goods/all", c.token()).body["result"];
    bool found = false;
    for (const Json& item : list) {
        if (item["id"] == id) {
            found = true;
            QCOMPARE(item["goodsName"], Json("季度咨询"));
            QCOMPARE(item["feeText"], Json("20"));
            QCOMPARE(item["enabled"], Json(true));
        }
    }
    // Without this, a list that lacks the package would pass, as the comparisons in the loop would
    // never run.
    QVERIFY(found);

    const ApiAnswer zeroDays = c.call("PUT", "consult/goods/", consultBody("a", 100, 0));
    QCOMPARE(zeroDays.status, 400);
    QCOMPARE(zeroDays.message(), "咨询服务有效期应为 1 至 3650 天"s);
    const ApiAnswer longName =
        c.call("PUT", "consult/goods/", consultBody(repeated("咨", 51), 100, 30));
    QCOMPARE(longName.status, 400);
    QCOMPARE(longName.message(), "服务名称不能超过50个字"s);
    // Fifty characters are 150 bytes and must pass, which together with the 51 above fixes the
    // limit exactly and shows that it counts characters.
    QCOMPARE(c.call("PUT", "consult/goods/", consultBody(repeated("咨", 50), 100, 30)).status, 200);

    QCOMPARE(c.call("DELETE", "consult/goods/", Json{{"id", id}}).message(), "删除成功"s);
    QCOMPARE(c.call("DELETE", "consult/goods/", Json{{"id", id}}).status, 404);
}

void BackendGoodsTest::inquiryDurationLife() {
    Console& c = *console_;
    const Json plans = c.securedResult("GET", "inquiryDuration/plan");
    // Guards the use of plans[0] and plans[1] below; the second entry is taken so that a service
    // always given the first plan would be noticed.
    QVERIFY(plans.is_array() && plans.size() >= 2);
    QCOMPARE(keysOf(plans[0]), (QStringList{"index", "planDescription"}));
    const Json& plan = plans[1];

    const ApiAnswer created =
        c.call("PUT", "inquiryDuration/", serviceBody("在线问诊", plan["index"], 2));
    QCOMPARE(created.status, 200);
    Json record = created.body["result"];
    QCOMPARE(keysOf(record), kServiceKeys);
    // The request names the plan by its index, but the answer holds the whole plan object. Type
    // likewise goes in as the number 2 and comes back with its value and name.
    QCOMPARE(record["plan"], plan);
    QCOMPARE(record["type"], (Json{{"value", 2}, {"name", "问诊"}}));
    QCOMPARE(record["step1AppendFeeText"], Json("0"));
    const std::string id = record["id"];

    // Reuses record for the answer; id was copied out as a string before, so it stays usable for
    // the calls that follow.
    record =
        c.call("POST", "inquiryDuration/" + id + "/", serviceBody("陪诊时长", 1, 1)).body["result"];
    QCOMPARE(record["type"], (Json{{"value", 1}, {"name", "代办"}}));
    QCOMPARE(record["goodsName"], Json("陪诊时长"));
    QCOMPARE(c.call("POST", "inquiryDuration/" + id + "/on").body["result"]["enable"], Json(true));
    QCOMPARE(c.call("POST", "inquiryDuration/" + id + "/off").body["result"]["enable"],
             Json(false));
    QCOMPARE(c.call("DELETE", "inquiryDuration/" + id + "/").message(), "删除成功"s);
    QCOMPARE(c.call("DELETE", "inquiryDuration/" + id + "/").status, 404);
}

void BackendGoodsTest::inquiryDurationRefusals_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const Json& body, const char* message) {
        QTest::newRow(name) << QByteArray::fromStdString(body.dump()) << message;
    };
    // Plan and type are looked up and not merely checked for being numbers: 99 and 0 name no plan,
    // and 3 is past the two service types.
    row("unknown plan", serviceBody("a", 99, 1), "计费方案不存在");
    row("plan 0", serviceBody("a", 0, 1), "计费方案不存在");
    row("type 3", serviceBody("a", 1, 3), "未知的服务类型");
    // The hourly fee has to be at least one cent, while a stage fee may be 0, as the default of
    // serviceBody is. The row after this one therefore needs -1 to go below the stage range.
    row("hourly fee 0", serviceBody("a", 1, 1, 0), "每小时费用应在 0.01 至 999999.99 元之间");
    row("stage fee -1", serviceBody("a", 1, 1, 100, -1),
        "小时内阶段费用应在 0 至 999999.99 元之间");
    row("name of 51 characters", serviceBody(repeated("时", 51), 1, 1), "服务名称不能超过50个字");
}

void BackendGoodsTest::inquiryDurationRefusals() {
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    const ApiAnswer answer =
        console_->call("PUT", "inquiryDuration/", Json::parse(body.toStdString()));
    QCOMPARE(answer.status, 400);
    QCOMPARE(QString::fromStdString(answer.message()), message);
}

// `serve --demo`: goods of all four kinds, on and off sale; packages of
// different validities; plans with Chinese rules; services of both types.
void BackendGoodsTest::demoCatalogue() {
    // A process of its own, with its own account: the demo records would upset the exact counts
    // that goodsLifeSealed expects of the shared backend.
    BackendProcess demo;
    QVERIFY2(demo.start(0, {"--demo"}), qPrintable(demo.lastError()));
    QVERIFY(demo.addAccount("demo", "pw", true));
    Console c(demo, "demo");
    QVERIFY(c.ok());

    const Json goods = c.goods(0);
    QSet<int> kinds;
    QSet<bool> states;
    for (const Json& item : goods) {
        kinds.insert(item["type"].get<int>());
        states.insert(item["enable"].get<bool>());
    }
    // Comparing whole sets fails on a kind that is missing and equally on one outside 1 to 4.
    QCOMPARE(kinds, (QSet<int>{1, 2, 3, 4}));
    QCOMPARE(states, (QSet<bool>{true, false}));

    QSet<int> validities;
    const Json packages = get(c.client(), "/manager/consult/goods/all", c.token()).body["result"];
    for (const Json& item : packages) validities.insert(item["durationOfDay"].get<int>());
    // A set drops duplicates, so this asks for three different validities, not three packages.
    QVERIFY2(validities.size() >= 3, qPrintable(QString::number(validities.size())));

    const Json plans = c.securedResult("GET", "inquiryDuration/plan");
    QVERIFY(plans.size() >= 2);
    for (const Json& plan : plans)
        QVERIFY(QString::fromStdString(plan["planDescription"]).contains(QStringLiteral("小时")));

    QSet<int> types;
    const Json services = get(c.client(), "/manager/inquiryDuration/", c.token()).body["result"];
    for (const Json& item : services) types.insert(item["type"]["value"].get<int>());
    QCOMPARE(types, (QSet<int>{1, 2}));
}

AGENT_TEST_MAIN(BackendGoodsTest, Core)
#include "backend_goods_test.moc"
