// The home page's dashboard against the fake back end: made only from the
// lists the pages' own requests brought (it sends nothing itself), counting
// what each tile says and listing the running orders that wait for staff.
#include "home/dashboard_view_model.h"

#include <QtTest>

#include "console_fixture.h"
#include "goods/goods_kinds.h"
#include "network/authed_http_client.h"
#include "test_main.h"

using namespace agent;

namespace {

QStringList tileValues(const DashboardViewModel& dashboard) {
    QStringList values;
    for (const QVariant& tile : dashboard.tiles())
        values.append(tile.toMap().value("value").toString());
    return values;
}

QStringList waitingRows(DashboardViewModel& dashboard) {
    QStringList rows;
    KeyedListModel* waiting = dashboard.waiting();
    for (int row = 0; row < waiting->count(); ++row)
        rows.append(waiting->value(row, "key").toString() + ' ' +
                    waiting->value(row, "patientName").toString() + ' ' +
                    waiting->value(row, "stepText").toString() + ' ' +
                    waiting->value(row, "waitsFor").toString());
    return rows;
}

Json hospitalJson(const char* id, const char* name, const char* area) {
    return {{"id", id},
            {"name", name},
            {"areaName", area},
            {"address", "中山大道1号"},
            {"introduction", "简介"},
            {"cover", ""}};
}

Json goodsJson(const char* id, bool enable) {
    return {{"id", id},
            {"fee", 1000},
            {"feeText", "10"},
            {"discount", 100},
            {"secondaryDiscount", 100},
            {"goodsName", id},
            {"type", 1},
            {"enable", enable}};
}

Json agentOrder(const char* id, const char* patient, int step, int state,
                Json extra = Json::object()) {
    Json order = {{"id", id}, {"patientName", patient}, {"step", step}, {"state", state}};
    for (auto& [key, value] : extra.items()) order[key] = value;
    return order;
}

Json inquiryOrder(const char* id, const char* patient, int step, int state, int consultationState,
                  int inquiryPaid = 0) {
    return {{"id", id},
            {"patientName", patient},
            {"step", step},
            {"state", state},
            {"consultationState", consultationState},
            {"inquiryPaymentState", {{"value", inquiryPaid}, {"name", ""}}}};
}

}  // namespace

class DashboardViewModelTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture_;

  private slots:
    void initTestCase() { fixture_.setUp(); }
    void cleanupTestCase() { fixture_.tearDown(); }
    void init() {
        fixture_.reset();
        fixture_.signIn();
    }

    void countsAndWaitingOrdersComeFromTheLoadedLists() {
        DashboardViewModel dashboard;
        // Nothing loaded yet: no count pretends to be zero.
        QCOMPARE(tileValues(dashboard), QStringList(6, QStringLiteral("—")));
        QVERIFY(!dashboard.waitingKnown());

        fixture_.answerSecured("GET", "/manager/hospital/",
                               Json::array({hospitalJson("h-1", "仁和医院", "主院区"),
                                            hospitalJson("h-2", "协和医院", "东院")}));
        fixture_.answerSecured(
            "POST", "/manager/goods/",
            Json::array({goodsJson("g-1", true), goodsJson("g-2", false), goodsJson("g-3", true)}));
        fixture_.answerSecured(
            "GET", "/manager/notice/",
            Json::array({{{"id", "n-1"}, {"title", "开诊"}, {"enable", true}},
                         {{"id", "n-2"}, {"title", "停诊"}, {"enable", false}}}));
        const Json byHand = {{"sendByPost", false}, {"resources", Json::array()}};
        const Json postedWithoutNumber = {{"sendByPost", true}, {"expressNumber", ""}};
        fixture_.answerPlain(
            "GET", "/manager/order/agent/",
            Json::array({agentOrder("a-1", "张三", 4, 0, {{"resources", byHand}}),
                         agentOrder("a-2", "李四", 4, 0, {{"resources", postedWithoutNumber}}),
                         agentOrder("a-3", "王五", 6, 0,
                                    {{"trackBack", {{"trackBack", 1}, {"expressNumber", ""}}}}),
                         agentOrder("a-4", "赵六", 6, 0,
                                    {{"trackBack", {{"trackBack", 1}, {"expressNumber", "SF1"}}}}),
                         agentOrder("a-5", "钱七", 4, 1, {{"resources", byHand}})}));
        fixture_.answerPlain(
            "GET", "/manager/order/inquiry/",
            Json::array(
                {inquiryOrder("i-1", "孙一", 4, 0, -1), inquiryOrder("i-2", "周二", 4, 0, 0),
                 inquiryOrder("i-3", "吴三", 5, 0, 1, 2), inquiryOrder("i-4", "郑四", 5, 0, 1, 1),
                 inquiryOrder("i-5", "冯五", 4, 3, -1)}));
        fixture_.answerPlain("GET", "/manager/order/consult/", Json::array());

        // The pages' own requests; a kind tab's goods are not the services on sale.
        const AuthedHttpClient client;
        for (const Pending<Resp>& request :
             {client.loadHospital(), client.goods(kAllGoodsKinds), client.goods(1),
              client.notices(), client.agentOrder(), client.inquiryOrder(), client.consultOrder()})
            QVERIFY(settles(request));

        QTRY_COMPARE(tileValues(dashboard), (QStringList{"2", "2", "1", "4", "4", "0"}));
        QVERIFY(dashboard.waitingKnown());
        QTRY_COMPARE(
            waitingRows(dashboard),
            (QStringList{"0:a-1 张三 第4步 待添加问诊时长", "0:a-3 王五 第6步 待添加寄回快递单号",
                         "1:i-1 孙一 第4步 待填写问诊问题", "1:i-3 吴三 第5步 待填写问诊结果"}));
        QCOMPARE(fixture_.backend().requestCount(), 7);  // none of them the dashboard's
    }

    // A failed reload keeps what the last answer showed, as the page does.
    void aFailedReloadKeepsTheCounts() {
        DashboardViewModel dashboard;
        fixture_.answerSecured("GET", "/manager/hospital/",
                               Json::array({hospitalJson("h-1", "仁和医院", "主院区")}));
        const AuthedHttpClient client;
        QVERIFY(settles(client.loadHospital()));
        fixture_.answerFailure("GET", "/manager/hospital/", "系统繁忙");
        QVERIFY(settles(client.loadHospital()));
        QTRY_COMPARE(tileValues(dashboard).first(), QStringLiteral("1"));
    }

    void aWaitingRowAsksForItsOrder() {
        fixture_.answerPlain("GET", "/manager/order/inquiry/",
                             Json::array({inquiryOrder("i-1", "孙一", 4, 0, -1)}));
        DashboardViewModel dashboard;
        QVERIFY(settles(AuthedHttpClient().inquiryOrder()));
        // The dashboard hears of the loaded list after the request settles.
        QTRY_COMPARE(waitingRows(dashboard).size(), 1);
        QSignalSpy asked(&dashboard, &DashboardViewModel::orderRequested);
        dashboard.openOrder("1:i-1");
        dashboard.openOrder("1:gone");
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).value<OrderKind>(), OrderKind::Inquiry);
        QCOMPARE(asked.first().at(1).toString(), QStringLiteral("i-1"));
    }
};

AGENT_TEST_MAIN(DashboardViewModelTest, Core)
#include "dashboard_view_model_test.moc"
