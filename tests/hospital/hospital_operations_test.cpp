// The hospital operations on the wire: method, path, body, authorization
// and which answers arrive in the secure envelope.
#include <QTest>
#include <functional>

#include "envelope.h"
#include "hospital_fixture.h"
#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

using namespace agent;

using Operation = std::function<Pending<Resp>()>;
Q_DECLARE_METATYPE(Operation)

class HospitalOperationsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init() { fixture.reset(); }

    void requests_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");  // "" for none
        QTest::addColumn<bool>("secured");  // answer in the secure envelope
        QTest::addColumn<bool>("authorized");

        const AuthedHttpClient client;
        const NoAuthedHttpClient publicClient;
        QTest::newRow("loadHospital") << Operation([=] { return client.loadHospital(); }) << "GET"
                                      << "/manager/hospital/"
                                      << "" << true << true;
        QTest::newRow("loadHospitalById")
            << Operation([=] { return client.loadHospitalById("h-1"); }) << "GET"
            << "/manager/hospital/h-1"
            << "" << true << true;
        QTest::newRow("addNewHospital")
            << Operation([=] {
                   return client.addNewHospital("仁和医院", "主院区", "一路1号", "简介",
                                                "https://x/c.png", "city-9");
               })
            << "PUT"
            << "/manager/hospital/"
            << R"({"name":"仁和医院","areaName":"主院区","address":"一路1号","introduction":"简介","cover":"https://x/c.png","geoArea":"city-9"})"
            << true << true;
        QTest::newRow("editNewHospital keeps an empty geoArea")
            << Operation([=] {
                   return client.editNewHospital("仁和医院", "东院", "一路1号", "简介",
                                                 "https://x/c.png", "", "h-1");
               })
            << "POST"
            << "/manager/hospital/h-1"
            << R"({"name":"仁和医院","areaName":"东院","address":"一路1号","introduction":"简介","cover":"https://x/c.png","geoArea":""})"
            << true << true;
        QTest::newRow("deleteHospital sends no body")
            << Operation([=] { return client.deleteHospital("h-1"); }) << "DELETE"
            << "/manager/hospital/h-1"
            << "" << true << true;
        QTest::newRow("loadDepartment is plain")
            << Operation([=] { return client.loadDepartment("h-1"); }) << "GET"
            << "/manager/department/h-1/doctors"
            << "" << false << true;
        QTest::newRow("addDepartment ends in a slash")
            << Operation([=] { return client.addDepartment("h-1", "骨科"); }) << "PUT"
            << "/manager/department/h-1/"
            << R"({"name":"骨科"})" << true << true;
        QTest::newRow("deleteDepartment sends an empty object")
            << Operation([=] { return client.deleteDepartment("h-1", "d-2"); }) << "DELETE"
            << "/manager/department/h-1/d-2"
            << "{}" << true << true;
        QTest::newRow("addDoctor ends in a slash")
            << Operation([=] { return client.addDoctor("h-1", "d-2", "王医生", 19998); }) << "PUT"
            << "/manager/doctor/h-1/d-2/"
            << R"({"name":"王医生","fee":19998})" << true << true;
        QTest::newRow("editDoctor")
            << Operation([=] { return client.editDoctor("h-1", "d-2", "王医生", 29, "doc-3"); })
            << "POST"
            << "/manager/doctor/h-1/d-2/doc-3"
            << R"({"name":"王医生","fee":29})" << true << true;
        QTest::newRow("deleteDoctor sends no body")
            << Operation([=] { return client.deleteDoctor("h-1", "d-2", "doc-3"); }) << "DELETE"
            << "/manager/doctor/h-1/d-2/doc-3"
            << "" << true << true;
        QTest::newRow("provinceAndCity is public and plain")
            << Operation([=] { return publicClient.provinceAndCity(); }) << "GET"
            << "/api/geo_area/provincesCities"
            << "" << false << false;
    }
    void requests() {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(bool, secured);
        QFETCH(bool, authorized);

        // A list, which every operation of these accepts as its result.
        const Json payload = Json::array({hospitalJson("h-1", "仁和医院", "主院区")});
        if (secured)
            fixture.answerSecured(method, path, payload);
        else
            fixture.answerPlain(method, path, payload);

        const Pending<Resp> pending = operation();
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(pending.value().success);
        // Secured answers arrive decrypted.
        QCOMPARE(toQString(dumpJson(pending.value().result.value_or(Json()))),
                 toQString(dumpJson(payload)));

        const QList<RecordedRequest> requests = fixture.backend().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, method);
        QCOMPARE(requests[0].path, path);
        QCOMPARE(HospitalFixture::bodyOf(requests[0]), body);
        QCOMPARE(requests[0].header("Authorization"),
                 authorized ? QStringLiteral("MgrAgent token-h") : QString());
    }

    void failuresCarryTheBackEndMessage() {
        fixture.answerFailure("DELETE", "/manager/hospital/h-1", "医院下还有科室");
        const Pending<Resp> pending = AuthedHttpClient().deleteHospital("h-1");
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(!pending.value().success);
        QCOMPARE(pending.value().message, QStringLiteral("医院下还有科室"));
    }

  private:
    HospitalFixture fixture;
};

QTEST_GUILESS_MAIN(HospitalOperationsTest)
#include "hospital_operations_test.moc"
