// What the inquiry order list and its detail pages show, and what the
// consultation order list shows: the rows' badges, the page count and
// titles, the question records, and when each top-bar action is offered.
#include <QTest>
#include <optional>

#include "inquiry_order_samples.h"
#include "order/agent_order_rows.h"
#include "order/consult_order_rows.h"
#include "order/inquiry_order_sections.h"
#include "test_main.h"

using namespace agent;
using order_samples::Json;

namespace {

InquiryOrderRespondEntity inquiryFrom(const Json& json) {
    return InquiryOrderRespondEntity::fromJson(json);
}

// Builds every page the details dialog would have for this order. The count comes only from the
// order's step and the remote flag, and each page then gets that same count, which turns up as the
// second number of its title, as in "挂号信息(2/6)". Tests can therefore change the page list just by
// changing `step` or `remote`.
QList<OrderSection> pagesOf(const Json& json, bool remote) {
    const InquiryOrderRespondEntity order = inquiryFrom(json);
    const int count = inquiryPageCount(order.step, remote);
    QList<OrderSection> pages;
    for (int i = 0; i < count; ++i) pages.append(inquirySection(order, i, count, remote));
    return pages;
}

QStringList titlesOf(const QList<OrderSection>& pages) {
    QStringList titles;
    for (const OrderSection& page : pages) titles.append(page.title);
    return titles;
}

// A copy, not a pointer: the pages are usually a temporary list, gone by the
// time the caller reads the page.
std::optional<OrderSection> pageOfKind(const QList<OrderSection>& pages, const QString& kind) {
    // The first page of the kind wins, and the return copies it out of the list.
    for (const OrderSection& page : pages)
        if (page.kind == kind) return page;
    return std::nullopt;
}

ConsultOrderRespondEntity consultFrom(const Json& json) {
    return ConsultOrderRespondEntity::fromJson(json);
}

using Action = OrderSectionAction;

}  // namespace

// Lets QTest::addColumn and QFETCH carry the enum through a QVariant. It has to stand at global
// scope and come before the test data functions that use the type; the alias `Action` names the
// same type, so it needs no declaration of its own.
Q_DECLARE_METATYPE(OrderSectionAction)

class InquiryOrderRowsTest : public QObject {
    Q_OBJECT

  private slots:
    // The remote badges follow the inquiry flag; the first badge still reads "代办服务".
    void rowBadges_data() {
        // Both rows use the same step 6 order, so the flag alone accounts for the missing remote
        // badge: five badges with it, four without.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("with remote service")
            << true
            << QStringList{"代办服务(已支付)", "挂号信息", "加号服务(已支付)", "远程服务(待支付)",
                           "问诊时长(已支付)"};
        QTest::newRow("without remote service")
            << false
            << QStringList{"代办服务(已支付)", "挂号信息", "加号服务(已支付)", "问诊时长(已支付)"};
    }
    void rowBadges() {
        QFETCH(bool, remote);
        QFETCH(QStringList, badges);
        QStringList texts;
        for (const OrderBadge& badge :
             serviceBadges(inquiryFrom(order_samples::inquiryOrder("7", 6)), remote))
            texts.append(badge.text);
        // Comparing whole lists checks the badges' number and order as well as their texts.
        QCOMPARE(texts, badges);
    }

    void pageTitles_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QStringList>("titles");
        // With remote service the count equals the step: step 6 gives six pages, the remote page
        // third.
        QTest::newRow("step 6 with remote service")
            << 6 << true << QStringList{"基本信息(1/6)",     "挂号信息(2/6)", "远程服务(3/6)",
                                        "问诊问题确认(4/6)", "问诊时长(5/6)", "问诊结果(6/6)"};
        // Without remote service the remote page drops out and each later page moves up one place,
        // so step 6 gives five pages and the question page is 3/5 instead of 4/6.
        QTest::newRow("step 6 without remote service")
            << 6 << false
            << QStringList{"基本信息(1/5)", "挂号信息(2/5)", "问诊问题确认(3/5)", "问诊时长(4/5)",
                           "问诊结果(5/5)"};
        // Step 7 less the remote page gives six pages. The result has already moved up to index 4,
        // and index 5 is the result as well, so the title comes twice, as 5/6 and 6/6.
        QTest::newRow("index 5 is the result at position 6 without remote service too")
            << 7 << false << QStringList{"基本信息(1/6)", "挂号信息(2/6)", "问诊问题确认(3/6)",
                                         "问诊时长(4/6)", "问诊结果(5/6)", "问诊结果(6/6)"};
        // Step 2 does not reach the remote page, so nothing is taken off the count: two pages, not
        // one.
        QTest::newRow("step 2 keeps its pages")
            << 2 << false << QStringList{"基本信息(1/2)", "挂号信息(2/2)"};
        // The count goes on following the step, so the six real pages are numbered out of 8, while
        // the two after the result carry no position.
        QTest::newRow("past the result: empty pages, no completion page")
            << 8 << true
            << QStringList{"基本信息(1/8)",
                           "挂号信息(2/8)",
                           "远程服务(3/8)",
                           "问诊问题确认(4/8)",
                           "问诊时长(5/8)",
                           "问诊结果(6/8)",
                           "",
                           ""};
    }
    void pageTitles() {
        QFETCH(int, step);
        QFETCH(bool, remote);
        QFETCH(QStringList, titles);
        QCOMPARE(titlesOf(pagesOf(order_samples::inquiryOrder("7", step), remote)), titles);
    }

    // At step 4 the question page offers what the patient's answer calls for.
    void questionPageActions_data() {
        QTest::addColumn<int>("consultationState");
        QTest::addColumn<Action>("action");
        // The column holds the order's own consultationState, which inquiryOrder sets apart from
        // the states of the single question records.
        QTest::newRow("not accepted: write it again") << -1 << Action::WriteQuestion;
        QTest::newRow("awaiting the patient: nothing") << 0 << Action::None;
        QTest::newRow("confirmed: the inquiry period") << 1 << Action::AddInquiryDuration;
    }
    void questionPageActions() {
        QFETCH(int, consultationState);
        QFETCH(Action, action);
        const QList<OrderSection> pages =
            pagesOf(order_samples::inquiryOrder("7", 4, consultationState), true);
        // QCOMPARE leaves the test function when it fails, so this check also guards the pages[3]
        // accesses below, which need a list of at least four.
        QCOMPARE(pages.size(), 4);
        // With remote service the question page is the fourth, after the basic, registration and
        // remote pages. Checking its kind makes sure the action below is read from that page.
        QCOMPARE(pages[3].kind, QStringLiteral("consult"));
        QCOMPARE(pages[3].action, action);
    }

    // "添加问题": on the registration page without remote service, on the
    // remote page (from step 3) with it.
    void addQuestionButton_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("pageWithButton");
        QTest::newRow("step 2 without remote: registration") << 2 << false << "registration";
        QTest::newRow("step 2 with remote: none yet") << 2 << true << "";
        QTest::newRow("step 3 with remote: remote page") << 3 << true << "remote";
    }
    void addQuestionButton() {
        QFETCH(int, step);
        QFETCH(bool, remote);
        QFETCH(QString, pageWithButton);
        // Keeps its initial value when no page offers the button, which is how the row "none yet"
        // is told from the other two.
        QString found;
        // pagesOf returns its list by value, and the range-for keeps that temporary alive for the
        // whole loop.
        for (const OrderSection& page : pagesOf(order_samples::inquiryOrder("7", step, -1), remote))
            if (page.action == Action::AddQuestion) found = page.kind;
        QCOMPARE(found, pageWithButton);
    }

    void questionsShowTheirStateAndARejectedOneIsStruckThrough() {
        const std::optional<OrderSection> page =
            pageOfKind(pagesOf(order_samples::inquiryOrder("7", 5), true), "consult");
        QVERIFY(page);
        // One entry comes before the question records, and the sample has two records, hence
        // three. Records start at index 1 in the order of the order's `content` array: q-1, not
        // accepted, then q-2, confirmed.
        QCOMPARE(page->entries.size(), 3);
        QCOMPARE(page->entries[1].title, QStringLiteral("问诊提问:用户未接受问题内容"));
        // The text is the record's commitTime, a space and its content.
        QCOMPARE(page->entries[1].text, QStringLiteral("2024-05-01 09:00:00 哪里不舒服？"));
        QVERIFY(page->entries[1].struckThrough);
        QCOMPARE(page->entries[2].title, QStringLiteral("问诊提问:用户已确认"));
        QVERIFY(!page->entries[2].struckThrough);
        // Neither sample record is awaiting an answer, so this order gets a single record with
        // state 0 in their place. The title checked below comes from that record, now at index 1.
        Json awaiting = order_samples::inquiryOrder("7", 4, 0);
        awaiting["content"] =
            Json::array({order_samples::question("q-3", 0, "今天好些吗？", "2024-05-02 08:00:00")});
        QCOMPARE(pageOfKind(pagesOf(awaiting, true), "consult")->entries[1].title,
                 QStringLiteral("问诊提问:等待用户确认"));
        // Removes the key itself instead of leaving an empty array: an order without `content`
        // must still parse and give the page, with just its leading entry.
        awaiting.erase("content");
        QCOMPARE(pageOfKind(pagesOf(awaiting, true), "consult")->entries.size(), 1);
    }

    // The result is written from the inquiry period page once its fee is paid (or refunded).
    void resultButton_data() {
        QTest::addColumn<int>("payment");
        QTest::addColumn<Action>("action");
        QTest::newRow("awaiting payment") << 1 << Action::None;
        QTest::newRow("paid") << 2 << Action::WriteResult;
        QTest::newRow("refunded") << 3 << Action::WriteResult;
    }
    void resultButton() {
        QFETCH(int, payment);
        QFETCH(Action, action);
        // Step 5 with remote service ends at the inquiry period page, the fifth. The question is
        // passed as confirmed (1), so only the payment differs between the rows.
        const std::optional<OrderSection> page =
            pageOfKind(pagesOf(order_samples::inquiryOrder("7", 5, 1, payment), true), "inquiry");
        QVERIFY(page);
        QCOMPARE(page->action, action);
        // The expected suffix comes from paymentSuffix itself, so this checks that the badge
        // follows the inquiry payment passed in. The suffix wording is spelt out in rowBadges.
        QCOMPARE(page->entries[0].badge->text,
                 QStringLiteral("问诊时长服务费") + paymentSuffix(payment));
    }

    // The basic page's info entry: the department and doctor only when a
    // doctor was chosen, the recommended ones only when recommended.
    void basicPageInfo_data() {
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<bool>("recommended");
        QTest::addColumn<QString>("text");
        // The tail shared by all four texts. It starts with a line break so that it can follow
        // whichever line comes last before it: the hospital, the doctor or the recommended doctor.
        const QString visit = "\n就诊日期:2024-05-02\n就诊时间:09:30";
        QTest::newRow("both") << true << true
                              << "就诊医院:仁和医院(主院区)\n就诊科室:心内科\n就诊医生:"
                                 "王医生\n推荐科室:内分泌科\n推荐医生:李医生" +
                                     visit;
        QTest::newRow("a doctor only")
            << true << false
            << "就诊医院:仁和医院(主院区)\n就诊科室:心内科\n就诊医生:王医生" + visit;
        QTest::newRow("a recommendation only")
            << false << true
            << "就诊医院:仁和医院(主院区)\n推荐科室:内分泌科\n推荐医生:李医生" + visit;
        QTest::newRow("neither") << false << false << "就诊医院:仁和医院(主院区)" + visit;
    }
    void basicPageInfo() {
        QFETCH(bool, doctor);
        QFETCH(bool, recommended);
        QFETCH(QString, text);
        // Step 1 gives a single page, hence the title "基本信息(1/1)" below.
        Json json = order_samples::inquiryOrder("7", 1);
        // Only the id changes; departmentName and doctorName stay in the order. The expected text
        // still loses both lines, so the id decides whether they show, not the names. The
        // recommended pair works the same way.
        if (!doctor) json["basicOrderInfo"]["doctorId"] = "";
        if (!recommended) json["basicOrderInfo"]["recommendDoctorId"] = "";
        // value(0) returns a default section if the list were empty, so the title check would fail
        // instead of the access asserting.
        const OrderSection basic = pagesOf(json, true).value(0);
        QCOMPARE(basic.title, QStringLiteral("基本信息(1/1)"));
        QCOMPARE(basic.entries[0].badge->text, QStringLiteral("问诊服务(已支付)"));
        QCOMPARE(basic.entries[2].title, QStringLiteral("问诊信息"));
        QCOMPARE(basic.entries[2].text, text);
        QCOMPARE(basic.entries[4].copyNumber, QStringLiteral("basic-NO-1"));
    }

    void resultPage() {
        // At step 6 with remote service the result is the sixth page, index 5.
        const OrderSection result = pagesOf(order_samples::inquiryOrder("7", 6), true).value(5);
        QCOMPARE(result.entries[0].text, QStringLiteral("张三 41岁 女"));
        QCOMPARE(result.entries[1].title, QStringLiteral("问诊结果:2024-05-03 10:00:00"));
        QCOMPARE(result.entries[1].text, QStringLiteral("按时服药，两周后复查"));
        // Writing the result is offered on the inquiry period page, as resultButton checks; the
        // page that shows it offers nothing.
        QCOMPARE(result.action, Action::None);
    }

    // Consultation orders: the validity badge, the cards of each row.
    void consultRows_data() {
        using namespace order_samples;
        // The order travels as serialized JSON because a test column needs a type QVariant can
        // hold; consultRows parses it back before building the entity.
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("purchaseTexts");
        const auto dump = [](const Json& json) { return QByteArray::fromStdString(json.dump()); };
        // Step 2 with two real dates: the badge joins the order's end and remaining days. The
        // purchase card takes its period from the purchase record's own dates, and a document
        // given as a string is shown as it is.
        QTest::newRow("valid: the end and the days left")
            << dump(consultOrder(
                   "1", 2, "2024-06-01", "2024-06-30", "12",
                   Json::array({consultPurchase("C-1", 2, "2024-06-01", "2024-06-30", "12")}),
                   Json::array({"胃镜报告"})))
            << "于2024-06-30到期 (剩余12天)" << badge_color::kGreenAccent << QStringList{"胃镜报告"}
            << QStringList{
                   "收费:199.00\n单价:199.00\n生效时间:2024-06-01-2024-06-30,有效时长:12天"};
        // The end date alone would not give this badge: at step 4 the text is "已过期", with no date
        // or days left.
        QTest::newRow("step 4 is expired whatever its dates")
            << dump(consultOrder("2", 4, "2024-05-01", "2024-05-31", "0", Json::array(),
                                 Json::array()))
            << "已过期" << badge_color::kOrange << QStringList{} << QStringList{};
        // A 1970-01-01 start is enough to lose the period, though the end is a real date. On the
        // purchase card the same date drops the "生效时间" part and leaves "有效时长:30天". Documents that
        // are not strings appear as their JSON, so the number 12 becomes "12".
        QTest::newRow("1970-01-01 start: no validity period")
            << dump(consultOrder(
                   "3", 1, "1970-01-01", "2024-06-30", "0",
                   Json::array({consultPurchase("C-3", 1, "1970-01-01", "1970-01-01", "30")}),
                   Json::array({Json{{"name", "化验单"}}, 12})))
            << "未生效或已失效"
            << "#F44336" << QStringList{R"({"name":"化验单"})", "12"}
            << QStringList{"收费:199.00\n单价:199.00\n有效时长:30天"};
        // The end date alone has the same effect, even with 3 days remaining. An empty purchase
        // array means no cards, so the expected list is empty.
        QTest::newRow("1970-01-01 end, no purchase records")
            << dump(consultOrder("4", 2, "2024-06-01", "1970-01-01", "3", Json::array(),
                                 Json::array()))
            << "未生效或已失效"
            << "#F44336" << QStringList{} << QStringList{};
    }
    void consultRows() {
        QFETCH(QByteArray, order);
        QFETCH(QString, badge);
        QFETCH(QString, color);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, purchaseTexts);
        const ConsultOrderRespondEntity entity = consultFrom(Json::parse(order.toStdString()));
        QCOMPARE(consultValidityBadge(entity).text, badge);
        QCOMPARE(consultValidityBadge(entity).color, color);
        QCOMPARE(consultDocumentTexts(entity), documents);
        QStringList texts;
        // The dereference relies on orderInfo being set; consultOrder writes the key even when
        // there are no purchases.
        for (const ConsultOrderRespondOrderInfo& info : *entity.orderInfo)
            texts.append(consultPurchaseCard(info).text);
        QCOMPARE(texts, purchaseTexts);
    }

    void consultPurchaseTitle() {
        const ConsultPurchaseCard card = consultPurchaseCard(ConsultOrderRespondOrderInfo::fromJson(
            order_samples::consultPurchase("C-9", 2, "2024-06-01", "2024-06-30", "12")));
        // After the three lines the title ends with a fourth made of 38 spaces. QCOMPARE counts
        // them, so a change to that padding fails here.
        QCOMPARE(card.title,
                 QStringLiteral("订单状态:已支付\n订单编号:C-9\n下单时间:2024-05-01 08:00:00\n") +
                     QString(38, QLatin1Char(' ')));
        QCOMPARE(card.orderNumber, QStringLiteral("C-9"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file:
// the code moc generates for it must be compiled where the class is visible.
AGENT_TEST_MAIN(InquiryOrderRowsTest, Core)
#include "inquiry_order_rows_test.moc"
