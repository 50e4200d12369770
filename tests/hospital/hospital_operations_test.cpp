// The hospital operations on the wire: method, path, body, authorization
// and which answers arrive in the secure envelope.
#include <QTest>
#include <functional>

#include "console_fixture.h"
#include "hospital_samples.h"
#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"
#include "operation_table.h"
#include "test_main.h"

using namespace agent;

// The requests are checked by table: requests_data() pairs each operation with what it should put
// on the wire, and requests() runs once for each row.
class HospitalOperationsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // No page is pushed here, because the operations are called on the clients directly.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-h"));
    }

    // After the name and the operation, a row gives the method, path and body, then two flags:
    // whether the answer comes in the secure envelope, and whether the request carries the
    // sign-in's authorization.
    void requests_data() {
        addOperationColumns();

        // The lambdas copy these clients, so the rows still work after this function has returned.
        // An operation sends nothing until its row is run.
        const AuthedHttpClient client;
        const NoAuthedHttpClient publicClient;
        addOperationRow("loadHospital", Operation([=] { return client.loadHospital(); }), "GET",
                        "/manager/hospital/", "", true, true);
        addOperationRow("loadHospitalById",
                        Operation([=] { return client.loadHospitalById("h-1"); }), "GET",
                        "/manager/hospital/h-1", "", true, true);
        // The body lists the fields in the order of the arguments, with the city's id as geoArea.
        addOperationRow(
            "addNewHospital", Operation([=] {
                return client.addNewHospital("仁和医院", "主院区", "一路1号", "简介",
                                             "https://x/c.png", "city-9");
            }),
            "PUT", "/manager/hospital/",
            R"({"name":"仁和医院","areaName":"主院区","address":"一路1号","introduction":"简介","cover":"https://x/c.png","geoArea":"city-9"})",
            true, true);
        // The hospital's id is the last argument and goes into the path, not the body. An empty
        // geoArea is sent as an empty string instead of being left out.
        addOperationRow(
            "editNewHospital keeps an empty geoArea", Operation([=] {
                return client.editNewHospital("仁和医院", "东院", "一路1号", "简介",
                                              "https://x/c.png", "", "h-1");
            }),
            "POST", "/manager/hospital/h-1",
            R"({"name":"仁和医院","areaName":"东院","address":"一路1号","introduction":"简介","cover":"https://x/c.png","geoArea":""})",
            true, true);
        addOperationRow("deleteHospital sends no body",
                        Operation([=] { return client.deleteHospital("h-1"); }), "DELETE",
                        "/manager/hospital/h-1", "", true, true);
        // The request is authorized, yet its answer is plain: the two flags are independent.
        addOperationRow("loadDepartment is plain",
                        Operation([=] { return client.loadDepartment("h-1"); }), "GET",
                        "/manager/department/h-1/doctors", "", false, true);
        addOperationRow("addDepartment ends in a slash",
                        Operation([=] { return client.addDepartment("h-1", "骨科"); }), "PUT",
                        "/manager/department/h-1/", R"({"name":"骨科"})", true, true);
        // Unlike the deletions of hospitals and doctors, which send no body, this one sends "{}".
        addOperationRow("deleteDepartment sends an empty object",
                        Operation([=] { return client.deleteDepartment("h-1", "d-2"); }), "DELETE",
                        "/manager/department/h-1/d-2", "{}", true, true);
        // The fee goes out as the whole number it was given, without conversion: 19998 stays
        // 19998.
        addOperationRow("addDoctor ends in a slash",
                        Operation([=] { return client.addDoctor("h-1", "d-2", "王医生", 19998); }),
                        "PUT", "/manager/doctor/h-1/d-2/", R"({"name":"王医生","fee":19998})", true,
                        true);
        addOperationRow(
            "editDoctor",
            Operation([=] { return client.editDoctor("h-1", "d-2", "王医生", 29, "doc-3"); }),
            "POST", "/manager/doctor/h-1/d-2/doc-3", R"({"name":"王医生","fee":29})", true, true);
        addOperationRow("deleteDoctor sends no body",
                        Operation([=] { return client.deleteDoctor("h-1", "d-2", "doc-3"); }),
                        "DELETE", "/manager/doctor/h-1/d-2/doc-3", "", true, true);
        // Provinces come from the client without sign-in, so both flags are false.
        addOperationRow("provinceAndCity is public and plain",
                        Operation([=] { return publicClient.provinceAndCity(); }), "GET",
                        "/api/geo_area/provincesCities", "", false, false);
    }
    void requests() {
        // A list, which every operation of these accepts as its result.
        checkOperationRow(fixture, Json::array({hospitalJson("h-1", "仁和医院", "主院区")}),
                          QStringLiteral("token-h"));
    }

    void failuresCarryTheBackEndMessage() {
        fixture.answerFailure("DELETE", "/manager/hospital/h-1", "医院下还有科室");
        // A refusal by the back end settles as a value whose success is false, not as an error of
        // the pending result. Callers therefore have to look at success even when hasValue() is
        // true; error() serves here just to explain a failed check.
        const Pending<Resp> pending = AuthedHttpClient().deleteHospital("h-1");
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(!pending.value().success);
        QCOMPARE(pending.value().message, QStringLiteral("医院下还有科室"));
    }

  private:
    ConsoleFixture fixture;
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
AGENT_TEST_MAIN(HospitalOperationsTest, Core)
#include "hospital_operations_test.moc"
