// The catalogue's operations on the wire: method, path, body with its key
// order, authorization, which bodies travel sealed in the secure envelope and
// which answers arrive secured, for goods, consultation packages and
// inquiry-duration services; and the group operations' choice between
// create and edit.
#include <QTest>

#include "console_fixture.h"
#include "consult/consult_goods_mixin.h"
#include "goods/goods_mixin.h"
#include "inquiry_duration/plan_mixin.h"
#include "network/authed_http_client.h"
#include "operation_table.h"
#include "route_config.h"
#include "sealed_request.h"
#include "test_main.h"

using namespace agent;

// Checks what the HTTP client and the group mixins put on the wire, using a fake back end that
// records requests and plays prepared answers. Most data rows carry their call as an Operation, a
// lambda that starts the request, so one test body serves many calls. The tests differ in how they
// read the body: as sent, opened with the session's key, or just for what must be absent. The
// declaration here lets an optional id be a column, since QTest::addColumn and QFETCH need the
// type registered with Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)

class GoodsOperationsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Runs before each data row as well as each function, so request counts below belong to a
    // single row. The sign-in has to follow the reset, which drops the token and shared key.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-g"));
    }

    // The operations with plain bodies: the table checks the body as sent.
    void requests_data() {
        addOperationColumns();
        // The lambdas run after this function has returned, so they capture the client by value; a
        // reference would be left dangling.
        const AuthedHttpClient c;
        // The state is part of the path, "on" or "off", and the body stays empty. The first of the
        // two flags is true for the goods rows and allPlan, whose answers come secured, and false
        // for packages and services.
        addOperationRow("goodsDisable on", Operation([=] { return c.goodsDisable("g-1", true); }),
                        "POST", "/manager/goods/g-1/on", "", true, true);
        addOperationRow("goodsDisable off", Operation([=] { return c.goodsDisable("g-1", false); }),
                        "POST", "/manager/goods/g-1/off", "", true, true);
        addOperationRow("deleteGoods", Operation([=] { return c.deleteGoods("g-1"); }), "DELETE",
                        "/manager/goods/g-1", "", true, true);
        // The call takes the fee first and the discounts after it, while the body puts "discount"
        // before "fee". The values 1999, 95 and 90 all differ, so a mix-up of arguments would
        // show.
        addOperationRow("editGoods has no type",
                        Operation([=] { return c.editGoods("陪诊", 1999, 95, 90, "g-1"); }), "POST",
                        "/manager/goods/g-1",
                        R"({"goodsName":"陪诊","discount":95,"fee":1999,"secondaryDiscount":90})",
                        true, true);
        addOperationRow("consultGoodsList", Operation([=] { return c.consultGoodsList(); }), "GET",
                        "/manager/consult/goods/all", "", false, true);
        // Packages use the key "name" where goods use "goodsName", and the last argument, 30,
        // becomes "durationOfDay".
        addOperationRow(
            "consultCreateGoods sends the name as name",
            Operation([=] { return c.consultCreateGoods("月度咨询", 1999, 95, 90, 30); }), "PUT",
            "/manager/consult/goods/",
            R"({"discount":95,"secondaryDiscount":90,"name":"月度咨询","fee":1999,"durationOfDay":30})",
            false, true);
        // The id travels in the body and the path is the one used for creating, so the method
        // alone tells the two requests apart.
        addOperationRow(
            "consultEditGoods",
            Operation([=] { return c.consultEditGoods("月度咨询", 1, 100, 1, "c-1", 1); }), "POST",
            "/manager/consult/goods/",
            R"({"id":"c-1","discount":100,"secondaryDiscount":1,"name":"月度咨询","fee":1,"durationOfDay":1})",
            false, true);
        // Unlike goods, a package takes its state as a boolean in the body, and both states share
        // one path.
        addOperationRow("consultChangeState",
                        Operation([=] { return c.consultChangeState("c-1", false); }), "POST",
                        "/manager/consult/goods/changeState", R"({"id":"c-1","enabled":false})",
                        false, true);
        addOperationRow("consultDeleteGoods has the id in its body",
                        Operation([=] { return c.consultDeleteGoods("c-1"); }), "DELETE",
                        "/manager/consult/goods/", R"({"id":"c-1"})", false, true);
        addOperationRow("allPlan is secured", Operation([=] { return c.allPlan(); }), "GET",
                        "/manager/inquiryDuration/plan", "", true, true);
        addOperationRow("inquiryDurationGoods", Operation([=] { return c.inquiryDurationGoods(); }),
                        "GET", "/manager/inquiryDuration/", "", false, true);
        // The arguments follow the body's order: hour fee, starting hour, three stage fees, name,
        // plan, type. The zeros for hourStart and step1AppendFee have to be sent, not left out.
        addOperationRow(
            "createInquiryDurationService", Operation([=] {
                return c.createInquiryDurationService(1999, 0, 0, 1, 20000, "问诊", 2, 1);
            }),
            "PUT", "/manager/inquiryDuration/",
            R"({"hourFee":1999,"hourStart":0,"step1AppendFee":0,"step2AppendFee":1,"step3AppendFee":20000,"name":"问诊","plan":2,"type":1})",
            false, true);
        // The distinct values 3 to 6 pin the starting hour and the three stage fees to their keys,
        // and plan 1 with type 2 shows which of the last two numbers is which.
        addOperationRow(
            "editInquiryDurationService ends in a slash", Operation([=] {
                return c.editInquiryDurationService(1, 3, 4, 5, 6, "代办", 1, 2, "s-1");
            }),
            "POST", "/manager/inquiryDuration/s-1/",
            R"({"hourFee":1,"hourStart":3,"step1AppendFee":4,"step2AppendFee":5,"step3AppendFee":6,"name":"代办","plan":1,"type":2})",
            false, true);
        // The switch paths carry no final slash, while the edit and delete paths of the same
        // service do. The comparison is exact, so the difference has to be kept.
        addOperationRow("enableOrDisableInquiryDurationService on", Operation([=] {
                            return c.enableOrDisableInquiryDurationService("s-1", true);
                        }),
                        "POST", "/manager/inquiryDuration/s-1/on", "", false, true);
        addOperationRow("enableOrDisableInquiryDurationService off", Operation([=] {
                            return c.enableOrDisableInquiryDurationService("s-1", false);
                        }),
                        "POST", "/manager/inquiryDuration/s-1/off", "", false, true);
        addOperationRow("deleteInquiryDurationService ends in a slash",
                        Operation([=] { return c.deleteInquiryDurationService("s-1"); }), "DELETE",
                        "/manager/inquiryDuration/s-1/", "", false, true);
    }
    // Each row gets an empty array as its answer and has to carry the token that init() signed in
    // with.
    void requests() { checkOperationRow(fixture, Json::array(), QStringLiteral("token-g")); }

    // The two sealed operations: the body on the wire is the envelope, which
    // opens with the session's key to the plaintext, keys in order.
    void sealedRequests_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("plaintext");
        const AuthedHttpClient c;
        QTest::newRow("goods of all kinds sends type 0")
            << Operation([=] { return c.goods(0); }) << "POST"
            << R"({"type":0})";
        QTest::newRow("goods of one kind") << Operation([=] { return c.goods(3); }) << "POST"
                                           << R"({"type":3})";
        // The arguments are name, fee 1, type 4, discount 100 and repeat discount 1. Creating is
        // where the type is sent; the edit above has no such argument.
        QTest::newRow("createGoods has the type")
            << Operation([=] { return c.createGoods("陪诊", 1, 4, 100, 1); }) << "PUT"
            << R"({"goodsName":"陪诊","discount":100,"type":4,"fee":1,"secondaryDiscount":1})";
    }
    void sealedRequests() {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, plaintext);
        const QString path = QStringLiteral("/manager/goods/");
        // Listing and creating share this path and differ in the method, so the answer is
        // registered for the row's own method.
        fixture.answerSecured(method, path, Json::array());

        const Pending<Resp> pending = operation();
        // The operation returns at once with a pending result; hasValue() and error() are worth
        // reading only after it has settled.
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(pending.value().success);

        const QList<RecordedRequest> sent = fixture.requests(method, path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("Authorization"), QStringLiteral("MgrAgent token-g"));
        // Each plaintext in the table contains "type", so finding that word in the recorded body
        // would mean it went out unsealed.
        QVERIFY2(!sent[0].body.contains("type"), sent[0].body.constData());
        // Opening gives no value when it fails, so this is checked before the plaintext is
        // compared. The comparison is textual, which makes the key order count too.
        const std::optional<QString> opened = openSealedRequest(sent[0].body, fixture.sharedKey());
        QVERIFY(opened.has_value());
        QCOMPARE(*opened, plaintext);
        // Opening with another key fails: the body is no plaintext in disguise.
        QVERIFY(!openSealedRequest(sent[0].body, ConsoleFixture::newKey()));
    }

    // Without a shared key the sealed operations end with an error, send
    // nothing, and sign out.
    void sealedOperationsWithoutAKeySendNothing_data() {
        QTest::addColumn<Operation>("operation");
        const AuthedHttpClient c;
        QTest::newRow("goods") << Operation([=] { return c.goods(0); });
        QTest::newRow("createGoods")
            << Operation([=] { return c.createGoods("陪诊", 100, 1, 90, 90); });
    }
    void sealedOperationsWithoutAKeySendNothing() {
        QFETCH(Operation, operation);
        // init() has already signed in with a key. This drops it, and storing just a token leaves
        // a session that is authorized but cannot seal.
        fixture.reset();
        RouteConfig::storeToken(QStringLiteral("token-k"));
        // The sign-out sends a request of its own, so it needs an answer prepared before the
        // operation starts.
        fixture.answerPlain("POST", QStringLiteral("/manager/logout"), nullptr);
        const Pending<Resp> pending = operation();
        QVERIFY(settles(pending));
        QVERIFY(!pending.hasValue());
        // Signing out goes on after the operation has failed, so the recorded requests are read
        // once the session is cleared. The single entry is then the logout, which shows that the
        // operation itself sent nothing.
        QTRY_VERIFY(fixture.sessionCleared());
        const QList<RecordedRequest> sent = fixture.backend().requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].path, QStringLiteral("/manager/logout"));
    }

    // The groups choose: goods create without an id (an empty one edits);
    // inquiry-duration services create without an id or with an empty one.
    void groupsChooseBetweenCreateAndEdit_data() {
        // The number picks the mixin under test: 0 for goods, 1 for consultation packages, 2 for
        // inquiry-duration services.
        QTest::addColumn<int>("family");
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("goods without id creates") << 0 << std::optional<QString>() << "PUT"
                                                  << "/manager/goods/";
        // With an empty id the edit path is "/manager/goods/" plus nothing, the same as for
        // creating, so POST against PUT is the sole sign of the choice.
        QTest::newRow("goods with an empty id edits") << 0 << std::optional<QString>("") << "POST"
                                                      << "/manager/goods/";
        QTest::newRow("goods with an id edits") << 0 << std::optional<QString>("g-1") << "POST"
                                                << "/manager/goods/g-1";
        QTest::newRow("package without id creates") << 1 << std::optional<QString>() << "PUT"
                                                    << "/manager/consult/goods/";
        QTest::newRow("package with an id edits") << 1 << std::optional<QString>("c-1") << "POST"
                                                  << "/manager/consult/goods/";
        QTest::newRow("service without id creates") << 2 << std::optional<QString>() << "PUT"
                                                    << "/manager/inquiryDuration/";
        QTest::newRow("service with an empty id creates")
            << 2 << std::optional<QString>("") << "PUT"
            << "/manager/inquiryDuration/";
        QTest::newRow("service with an id edits") << 2 << std::optional<QString>("s-1") << "POST"
                                                  << "/manager/inquiryDuration/s-1/";
    }
    void groupsChooseBetweenCreateAndEdit() {
        QFETCH(int, family);
        QFETCH(std::optional<QString>, id);
        QFETCH(QString, method);
        QFETCH(QString, path);
        // The fake answer has to take the form the client expects on that path: secured for goods,
        // plain for the others. "/manager/consult/goods/" does not start with this prefix and so
        // gets the plain one.
        if (path.startsWith("/manager/goods/"))
            fixture.answerSecured(method, path, true);
        else
            fixture.answerPlain(method, path, true);
        const AuthedHttpClient client;
        // A starting value for the variable; each of the three branches replaces it before it is
        // read.
        Pending<Resp> pending = Pending<Resp>::failed("not started");
        if (family == 0) {
            // The type, 2, is passed in both cases, and the mixin decides from the id whether it
            // is sent.
            pending = GoodsMixin(client).createOrEditGoods("陪诊", 1999, 2, 95, 90, id);
        } else if (family == 1) {
            pending = ConsultGoodsMixin(client).createOrEditGoods("咨询", 1999, 95, 90, id, 7);
        } else {
            // Fields not set here keep the struct's defaults; the row checks the method and path,
            // not the body.
            InquiryDurationValues values;
            values.name = "问诊";
            values.hourFee = 1999;
            values.plan = 1;
            values.id = id;
            pending = InquiryDurationPlanMixin(client).createOrEditInquiryDurationService(values);
        }
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(pending.value().success);
        QCOMPARE(fixture.requestCount(method, path), 1);
        // Together with the line above this shows that the one request sent was the expected one,
        // with no second call to the other operation.
        QCOMPARE(fixture.backend().requestCount(), 1);
        // Editing goods never sends the type; creating seals it.
        if (family == 0 && id) {
            QVERIFY(!fixture.requests(method, path)[0].body.contains("\"type\""));
        }
    }

  private:
    ConsoleFixture fixture;
};

AGENT_TEST_MAIN(GoodsOperationsTest, Core)
#include "goods_operations_test.moc"
