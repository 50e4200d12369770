// The order records read from JSON: each family with absent, null and
// wrongly typed fields taking their defaults, required fields left unset,
// and writing back in declaration order.
#include <QTest>
#include <functional>

#include "entity/agent_order_respond_entity.h"
#include "entity/agent_order_respond_v2_entity.h"
#include "entity/consult_order_respond_entity.h"
#include "entity/inquiry_all_doctors_respond_entity.h"
#include "entity/inquiry_order_respond_entity.h"
#include "entity/order_close_respond_entity.h"
#include "order_samples.h"
#include "test_main.h"

using namespace agent;

namespace {

// Reads `json` as the record and writes it back as compact JSON text.
using RoundTrip = std::function<QString(const Json&)>;

// Tests that QTest drives from data rows cannot be templates, so the record type is fixed here and
// hidden behind one function type that a table column can hold. Each row names its record in
// through<...>(). An exception from fromJson or toJson passes straight out to the test, which the
// failing cases below rely on.
template <class Entity>
RoundTrip through() {
    // dump() without an indent writes no spaces, and keys come out in the order toJson added them.
    // Comparing the texts therefore checks key order as well as values.
    return [](const Json& json) {
        return QString::fromStdString(Entity::fromJson(json).toJson().dump());
    };
}

}  // namespace

// addColumn and QFETCH carry values through Qt's meta type system, so the function type has to be
// declared to it. The macro must stand at global scope, which is why it sits outside the unnamed
// namespace; the alias is still visible here.
Q_DECLARE_METATYPE(RoundTrip)

class OrderEntitiesTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest calls this before defaults() and then runs defaults() once for each row. A row gives
    // the complete text expected back, so a key that is added, dropped or moved in a record fails
    // its row.
    void defaults_data() {
        QTest::addColumn<RoundTrip>("read");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");

        // With nothing but an id, texts become "", the plain whole numbers become 0, and the
        // payment states and nested records stay null. A payment state that was not sent can thus
        // be told apart from one sent as 0.
        QTest::newRow("agency order with only an id")
            << through<AgentOrderRespondV2Entity>() << QByteArray(R"({"id":"7"})")
            << QByteArray(
                   R"({"id":"7","userName":"","userId":"","patientName":"","patientId":"","step":0,"state":0,)"
                   R"("basicPaymentState":null,"appendNeeded":0,"registrationPaymentState":null,)"
                   R"("outpatientExpensesPaymentState":null,"remoteServicePaymentState":null,"remoteServiceNeeded":0,)"
                   R"("inquiryPaymentState":null,"infoNeededToBeMail":0,"basicOrderInfo":null,"registrationOrderInfo":null,)"
                   R"("appendRegisteredOrderInfo":null,"remoteServiceOrderInfo":null,"resources":null,"duration":null,"trackBack":null})");
        // Numbers as texts and texts as numbers are read; null, an unreadable
        // integer and a text where a record belongs leave the default.
        QTest::newRow("agency order with null and wrongly typed fields")
            << through<AgentOrderRespondV2Entity>()
            << QByteArray(
                   R"({"id":12,"userName":null,"step":"3","state":"abc","basicPaymentState":"paid","appendNeeded":-1.0,)"
                   R"("remoteServiceNeeded":true,"basicOrderInfo":{"fee":"1999","adult":1,"age":"41","sex":"1"},)"
                   R"("resources":{"sendByPost":"true"},"trackBack":{"trackBack":"1","expressNumber":42}})")
            << QByteArray(
                   R"({"id":"12","userName":"","userId":"","patientName":"","patientId":"","step":3,"state":0,)"
                   R"("basicPaymentState":null,"appendNeeded":-1,"registrationPaymentState":null,)"
                   R"("outpatientExpensesPaymentState":null,"remoteServicePaymentState":null,"remoteServiceNeeded":0,)"
                   R"("inquiryPaymentState":null,"infoNeededToBeMail":0,)"
                   R"("basicOrderInfo":{"fee":1999,"feeText":"","price":"","id":"","orderNumber":"","orderDate":"",)"
                   R"("discount":0,"disease":"","adult":true,"hospitalName":"","hospitalArea":"","processDate":"",)"
                   R"("description":"","patientId":"","patientName":"","age":41,"sex":1},"registrationOrderInfo":null,)"
                   R"("appendRegisteredOrderInfo":null,"remoteServiceOrderInfo":null,)"
                   R"("resources":{"id":"","sendByPost":true,"resources":[],"expressNumber":""},"duration":null,)"
                   R"("trackBack":{"trackBack":1,"expressNumber":"42","deliveryAddress":"","deliveryName":"","deliveryPhone":""}})");
        // hourFee is a text field, so the number 50 comes back as "50"; the index inside plan goes
        // the other way, from "2" to 2. The null fee falls to 0, and planDescription, absent from
        // a plan that was sent, becomes an empty text.
        QTest::newRow("inquiry period with plan and type, fees as numbers")
            << through<AgentOrderRespondV2Duration>()
            << QByteArray(
                   R"({"hourFee":50,"plan":{"index":"2"},"type":{"value":1,"name":"按时"},"fee":null})")
            << QByteArray(
                   R"({"id":"","start":"","end":"","duration":"","name":"","plan":{"index":2,"planDescription":""},)"
                   R"("hourFee":"50","hourStart":0,"step1AppendFee":"","step2AppendFee":"","step3AppendFee":"",)"
                   R"("type":{"value":1,"name":"按时"},"orderNumber":"","orderDate":"","fee":0,"feeText":""})");
        // An absent content list is written as null, not as [], unlike the resources list in the
        // row above with wrongly typed fields. consultationContent is a separate text field and
        // defaults to "". The text "-1" shows that negative numbers are read from texts too.
        QTest::newRow("inquiry order without content keeps it none")
            << through<InquiryOrderRespondEntity>()
            << QByteArray(R"({"id":"9","consultationState":"-1"})")
            << QByteArray(
                   R"({"id":"9","userName":"","userId":"","patientName":"","patientId":"","consultationContent":"",)"
                   R"("consultationState":-1,"step":0,"state":0,"basicPaymentState":null,"appendNeeded":0,)"
                   R"("registrationPaymentState":null,"outpatientExpensesPaymentState":null,)"
                   R"("remoteServicePaymentState":null,"remoteServiceNeeded":0,"inquiryPaymentState":null,)"
                   R"("basicOrderInfo":null,"registrationOrderInfo":null,"appendRegisteredOrderInfo":null,)"
                   R"("remoteServiceOrderInfo":null,"duration":null,"content":null,"result":null})");
        // The keys up to sex are those of the agency's basic order, and the department and doctor
        // keys follow them. The input names doctorName before sex, yet the output keeps the
        // declared order, so the order of arrival has no influence.
        QTest::newRow("inquiry basic order continues after the agency fields")
            << through<InquiryOrderRespondBasicOrderInfo>()
            << QByteArray(R"({"doctorName":"王医生","sex":1})")
            << QByteArray(
                   R"({"fee":0,"feeText":"","price":"","id":"","orderNumber":"","orderDate":"","discount":0,)"
                   R"("disease":"","adult":false,"hospitalName":"","hospitalArea":"","processDate":"","description":"",)"
                   R"("patientId":"","patientName":"","age":0,"sex":1,"departmentName":"","departmentId":"",)"
                   R"("doctorId":"","doctorName":"王医生","recommendDepartmentName":"","recommendDepartmentId":"",)"
                   R"("recommendDoctorId":"","recommendDoctorName":""})");
        // Elements of content are read as records of their own and get their own defaults: the
        // question keeps its state of -1 and gains an empty commitTime. In result the text "1"
        // becomes 1 and the two missing texts become "".
        QTest::newRow("consultation question list and result")
            << through<InquiryOrderRespondEntity>()
            << QByteArray(
                   R"({"content":[{"id":"q1","state":-1,"content":"头痛?"}],"result":{"state":"1"}})")
            << QByteArray(
                   R"({"id":"","userName":"","userId":"","patientName":"","patientId":"","consultationContent":"",)"
                   R"("consultationState":0,"step":0,"state":0,"basicPaymentState":null,"appendNeeded":0,)"
                   R"("registrationPaymentState":null,"outpatientExpensesPaymentState":null,)"
                   R"("remoteServicePaymentState":null,"remoteServiceNeeded":0,"inquiryPaymentState":null,)"
                   R"("basicOrderInfo":null,"registrationOrderInfo":null,"appendRegisteredOrderInfo":null,)"
                   R"("remoteServiceOrderInfo":null,"duration":null,)"
                   R"("content":[{"id":"q1","state":-1,"content":"头痛?","commitTime":""}],)"
                   R"("result":{"state":1,"content":"","commitTime":""}})");
        // Both id and state are sent, and neither comes back: the record writes no keys at all.
        QTest::newRow("close record ignores its content")
            << through<OrderCloseRespondEntity>() << QByteArray(R"({"id":"x","state":3})")
            << QByteArray("{}");
        // All fields are given here, because this record cannot be written back when some are left
        // out, as a row of requiredFieldsStayUnset shows. The fee arrives as the text "5000" and
        // leaves as a number, while feeText stays the text it was.
        QTest::newRow("recommendable doctor")
            << through<InquiryAllDoctorsRespondEntity>()
            << QByteArray(
                   R"({"id":"d1","name":"王医生","fee":"5000","feeText":"50.00","departmentName":"心内科",)"
                   R"("departmentId":"dep-1","hospitalName":"仁和医院","hospitalArea":"主院区","hospitalId":"h-1"})")
            << QByteArray(
                   R"({"id":"d1","name":"王医生","fee":5000,"feeText":"50.00","departmentName":"心内科",)"
                   R"("departmentId":"dep-1","hospitalName":"仁和医院","hospitalArea":"主院区","hospitalId":"h-1"})");
    }
    // The expected bytes are decoded as UTF-8 so that the Chinese names compare as characters.
    // Comparing texts instead of parsed JSON keeps the key order in the check and prints both
    // sides when a row fails.
    void defaults() {
        QFETCH(RoundTrip, read);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(read(Json::parse(input.toStdString())), QString::fromUtf8(written));
    }

    // A complete agency order comes back exactly as it came, key order included.
    void aCompleteOrderRoundTrips() {
        // The sample has to hold every key with a value of the type the record writes. A missing
        // key would come back as a default, and a number sent as text would come back as a number;
        // either would make the two texts differ.
        const Json sent = order_samples::agentOrder("42", 7, 1);
        const auto order = AgentOrderRespondV2Entity::fromJson(sent);
        QCOMPARE(QString::fromStdString(order.toJson().dump()),
                 QString::fromStdString(sent.dump()));
        // Equal texts do not prove that a value reached the right member, since two members
        // swapped in both reading and writing would cancel out. These checks look at the members
        // themselves.
        QCOMPARE(order.basicOrderInfo->patientName, QStringLiteral("张三"));
        QCOMPARE(order.resources->resources, (QList<QString>{"doc-a.png", "doc-b.png"}));
        QCOMPARE(order.duration->type->value, 1);
    }

    // Every row leaves something out that its record requires. The same gap in
    // AgentOrderRespondV2Entity would be filled with a default.
    void requiredFieldsStayUnset_data() {
        QTest::addColumn<RoundTrip>("read");
        QTest::addColumn<QByteArray>("input");
        // The mixed resources list is no obstacle here, since that field keeps untyped elements;
        // what the input lacks is remaining.
        QTest::newRow("consultation order without remaining")
            << through<ConsultOrderRespondEntity>()
            << QByteArray(
                   R"({"id":"c1","userName":"u","userId":"U1","patientName":"张三","patientId":"p","step":1,)"
                   R"("state":0,"start":"2024-05-01","end":"2024-06-30","disease":"d","description":"x",)"
                   R"("orderInfo":[],"resources":["a",1,null]})");
        // AgentOrderRespondV2Entity turns an input holding just an id into a full set of defaults.
        // This record, given an id and one payment code, cannot be written back, so the two
        // layouts are not interchangeable for incomplete input.
        QTest::newRow("older agency layout with a plain payment code only")
            << through<AgentOrderRespondEntity>()
            << QByteArray(R"({"id":"a1","basicPaymentState":2})");
        QTest::newRow("recommendable doctor without fee")
            << through<InquiryAllDoctorsRespondEntity>()
            << QByteArray(R"({"id":"d1","name":"王医生"})");
    }
    // They read, but writing them (a use of the unset field) fails.
    void requiredFieldsStayUnset() {
        QFETCH(RoundTrip, read);
        QFETCH(QByteArray, input);
        // read() does both halves in one call, so the exception by itself does not tell reading
        // from writing. The next test separates them for the consultation order.
        QVERIFY_THROWS_EXCEPTION(DecodeError, read(Json::parse(input.toStdString())));
    }

    void showingAnUnsetRequiredFieldFails() {
        // The outer braces become an object because each of their entries is a pair starting with
        // a text. The inner braces hold no such pairs, so they become the list ["a", null].
        // fromJson has to return normally here although remaining is absent.
        const auto order =
            ConsultOrderRespondEntity::fromJson(Json{{"id", "c1"}, {"resources", {"a", nullptr}}});
        QCOMPARE(*order.id, QStringLiteral("c1"));
        QCOMPARE(order.resources->size(), 2);  // untyped elements kept as sent, null included
        // Dereferencing the unset field is what throws, so a missing number cannot be mistaken for
        // 0. The cast to void discards the value without a compiler warning.
        QVERIFY_THROWS_EXCEPTION(DecodeError, (void)*order.remaining);
    }

    // A list element that cannot be read ends the reading of the record.
    void aBadListElementEndsTheReading_data() {
        QTest::addColumn<RoundTrip>("read");
        QTest::addColumn<QByteArray>("input");
        // A null standing alone as a field gives the default, but inside a list of texts it cannot
        // be read. The consultation order's resources differ, because their elements are untyped
        // and may be null.
        QTest::newRow("a null picture name") << through<AgentOrderRespondV2Resources>()
                                             << QByteArray(R"({"resources":["a.png",null]})");
        // As a single field, a text where a record belongs leaves null, as "paid" does in
        // defaults(). As a list element it throws. This record can be written with everything
        // absent, so the exception must come from the list.
        QTest::newRow("a question that is no record")
            << through<InquiryOrderRespondEntity>() << QByteArray(R"({"content":["text"]})");
        QTest::newRow("a purchase record that is a number")
            << through<ConsultOrderRespondEntity>() << QByteArray(R"({"orderInfo":[1]})");
    }
    // One bad element costs the caller the whole record: a DecodeError comes out instead of a list
    // with the element skipped.
    void aBadListElementEndsTheReading() {
        QFETCH(RoundTrip, read);
        QFETCH(QByteArray, input);
        QVERIFY_THROWS_EXCEPTION(DecodeError, read(Json::parse(input.toStdString())));
    }
};

// A Q_OBJECT class defined in a .cpp file gets its meta object code in the .moc file, which has to
// be included after the class. Without it the test slots cannot be found and the program does not
// link.
AGENT_TEST_MAIN(OrderEntitiesTest, Core)
#include "order_entities_test.moc"
