// Hospitals, departments and doctors against a real agent-backend process:
// each operation's path, method, envelope and key order, the whole life of a
// hospital, fees, refusals, and the demo hospitals of `serve --demo`.
#include <sqlite3.h>

#include <QImage>
#include <QtTest>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;

QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys << QString::fromStdString(it.key());
    }
    return keys;
}

const QStringList kHospitalKeys = {"id", "name", "areaName", "address", "introduction", "cover"};
const QStringList kDepartmentKeys = {"id", "name", "doctors"};
const QStringList kDoctorKeys = {"id", "name", "fee", "feeText"};

// The body of the hospital form, keys in the order the console sends them.
Json hospitalBody(const std::string& name, const std::string& geoArea = "4401") {
    return Json{{"name", name},
                {"areaName", "主院区"},
                {"address", "广州市越秀区中山二路58号"},
                {"introduction", "一所综合医院。"},
                {"cover", "https://localhost/images/cover.png"},
                {"geoArea", geoArea}};
}

// The hospital record the API answers for a form body: "id" first, no
// "geoArea".
Json asRecord(const std::string& id, const Json& body) {
    Json record = {{"id", id}};
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() != "geoArea") record[it.key()] = it.value();
    }
    return record;
}

// One number from the back end's database file, to see what the API does
// not show (what a cascade left, the stored city).
int queryInteger(const QString& dataDir, const std::string& sql, const std::string& id) {
    sqlite3* db = nullptr;
    const std::string file = (dataDir + "/backend.db").toStdString();
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

// A signed-in, paired console session with the hospital calls the tests
// build their fixtures with.
class Console : public SignedInClient {
  public:
    Console(const BackendProcess& backend, const std::string& account,
            const std::string& host = "127.0.0.1")
        : SignedInClient(backend.client(host), account, "pw") {}

    std::string addHospital(const std::string& name) {
        return securedResult("PUT", "hospital/", hospitalBody(name)).value("id", "");
    }
    std::string addDepartment(const std::string& hospital, const std::string& name) {
        return securedResult("PUT", "department/" + hospital + "/", Json{{"name", name}})
            .value("id", "");
    }
    std::string addDoctor(const std::string& hospital, const std::string& department,
                          const std::string& name, std::int64_t fee) {
        return securedResult("PUT", "doctor/" + hospital + "/" + department + "/",
                             Json{{"name", name}, {"fee", fee}})
            .value("id", "");
    }
    Json departments(const std::string& hospital) {
        return call("GET", "department/" + hospital + "/doctors").body["result"];
    }
    Json hospitals() { return securedResult("GET", "hospital/"); }
};

// Where a back end's pictures are, seen from a client that reached it at
// 127.0.0.1.
QString originOfPort(int port) {
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

std::string originOf(const BackendProcess& backend) {
    return originOfPort(backend.port()).toStdString();
}

// Uploads a picture as the hospital form does; returns its "fileName".
std::string uploadPicture(httplib::SSLClient& client, const std::string& bytes) {
    const ApiAnswer answer =
        upload(client, {{"images", bytes, "cover.png", "application/octet-stream"}});
    return answer.status == 200 ? answer.body["result"][0].value("fileName", "") : "";
}

std::string fill(QString path, const std::map<QString, std::string>& ids) {
    for (const auto& [name, id] : ids) path.replace(name, QString::fromStdString(id));
    return path.toStdString();
}

}  // namespace

class BackendHospitalTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void operations_data();
    void operations();
    void hospitalLifecycle();
    void editKeepsTheCityWhenNoneIsSent();
    void departmentWithDoctorsIsNotDeleted();
    void doctorFee_data();
    void doctorFee();
    void unknownOrMismatchedIds_data();
    void unknownOrMismatchedIds();
    void refusedBodies_data();
    void refusedBodies();
    void unpairedSessionChangesNothing_data();
    void unpairedSessionChangesNothing();
    void blankCampusIsTheMainCampus();
    void coverFollowsTheServerAddress();
    void coverAddressFollowsAValidHostOnly_data();
    void coverAddressFollowsAValidHostOnly();
    void demoSeed();
    void demoSeedLeavesStaffHospitalsAlone();

  private:
    BackendProcess backend_;
    std::unique_ptr<Console> console_;
};

void BackendHospitalTest::initTestCase() {
    QVERIFY2(backend_.start(), qPrintable(backend_.lastError()));
    QVERIFY(backend_.addAccount("staff", "pw", true));
    QVERIFY(backend_.addAccount("unpaired", "pw", true));
    console_ = std::make_unique<Console>(backend_, "staff");
    QVERIFY(console_->ok());
}

void BackendHospitalTest::operations_data() {
    QTest::addColumn<QString>("method");
    // {h} {d} {o}: a fresh hospital, its department and doctor; {e}: an empty department
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("secured");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("keys");  // of the result, or of its first element
    const QByteArray hospital = QByteArray::fromStdString(hospitalBody("新医院").dump());
    const QByteArray doctor = R"({"name":"新医生","fee":19998})";
    QTest::newRow("loadHospital") << "GET"
                                  << "hospital/" << QByteArray() << true << "操作成功"
                                  << kHospitalKeys;
    QTest::newRow("loadHospitalById")
        << "GET"
        << "hospital/{h}" << QByteArray() << true << "操作成功" << kHospitalKeys;
    QTest::newRow("addNewHospital")
        << "PUT"
        << "hospital/" << hospital << true << "操作成功" << kHospitalKeys;
    QTest::newRow("editNewHospital")
        << "POST"
        << "hospital/{h}" << hospital << true << "操作成功" << kHospitalKeys;
    QTest::newRow("deleteHospital")
        << "DELETE"
        << "hospital/{h}" << QByteArray() << true << "删除成功" << QStringList();
    QTest::newRow("loadDepartment")
        << "GET"
        << "department/{h}/doctors" << QByteArray() << false << "操作成功" << kDepartmentKeys;
    QTest::newRow("addDepartment") << "PUT"
                                   << "department/{h}/" << QByteArray(R"({"name":"眼科"})") << true
                                   << "操作成功" << kDepartmentKeys;
    QTest::newRow("deleteDepartment")
        << "DELETE"
        << "department/{h}/{e}" << QByteArray("{}") << true << "删除成功" << QStringList();
    QTest::newRow("addDoctor") << "PUT"
                               << "doctor/{h}/{d}/" << doctor << true << "操作成功" << kDoctorKeys;
    QTest::newRow("editDoctor") << "POST"
                                << "doctor/{h}/{d}/{o}" << doctor << true << "操作成功"
                                << kDoctorKeys;
    QTest::newRow("deleteDoctor") << "DELETE"
                                  << "doctor/{h}/{d}/{o}" << QByteArray() << true << "删除成功"
                                  << QStringList();
}

void BackendHospitalTest::operations() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, secured);
    QFETCH(QString, message);
    QFETCH(QStringList, keys);
    Console& console = *console_;
    const std::string h = console.addHospital("医院");
    const std::string d = console.addDepartment(h, "内科");
    const std::string e = console.addDepartment(h, "空科室");
    const std::string o = console.addDoctor(h, d, "医生", 5000);
    QVERIFY(!h.empty() && !d.empty() && !e.empty() && !o.empty());
    const std::string target = fill(path, {{"{h}", h}, {"{d}", d}, {"{e}", e}, {"{o}", o}});
    const auto sendIt = [&](bool withToken) {
        return send(console.client(), method.toStdString(), "/manager/" + target,
                    body.toStdString(), "application/json",
                    withToken ? console.token() : std::string());
    };
    const auto snapshot = [&] {
        return Json::array({console.hospitals(), console.departments(h)});
    };
    const Json before = snapshot();

    const ApiAnswer refused = sendIt(false);
    QCOMPARE(refused.status, 401);
    QCOMPARE(refused.message(), "请先登录"s);
    QCOMPARE(snapshot(), before);

    const ApiAnswer answer = sendIt(true);
    QCOMPARE(answer.status, 200);
    QCOMPARE(keysOf(answer.body),
             QStringList({"code", "message", "success", "timestamp", "result"}));
    QCOMPARE(answer.body["code"], 200);
    QCOMPARE(answer.body["success"], true);
    QCOMPARE(QString::fromStdString(answer.message()), message);
    Json result = answer.body["result"];
    if (secured) {
        QCOMPARE(keysOf(result), QStringList({"data", "signature", "signWrap", "timestamp"}));
        result = console.opened(answer);
        QVERIFY(!result.is_discarded());
    } else {
        QVERIFY(result.is_array());
    }
    if (result.is_array()) {
        QVERIFY(!result.empty());
        result = result.front();
    }
    if (keys.isEmpty()) {
        QCOMPARE(result, Json(true));
    } else {
        QCOMPARE(keysOf(result), keys);
    }
}

void BackendHospitalTest::hospitalLifecycle() {
    Console& console = *console_;
    const Json created = console.securedResult("PUT", "hospital/", hospitalBody("生命周期医院"));
    const std::string id = created.value("id", "");
    QVERIFY(!id.empty());
    const Json expected = asRecord(id, hospitalBody("生命周期医院"));
    QCOMPARE(created, expected);

    // Listed in creation order, after the hospitals made before it.
    const std::string later = console.addHospital("后来的医院");
    const Json list = console.hospitals();
    std::vector<std::string> ids;
    for (const Json& hospital : list) ids.push_back(hospital["id"]);
    const auto at = std::find(ids.begin(), ids.end(), id);
    QVERIFY(at != ids.end());
    QCOMPARE(*std::next(at), later);
    QCOMPARE(list[std::size_t(at - ids.begin())], expected);
    QCOMPARE(console.securedResult("GET", "hospital/" + id), expected);

    const std::string picture = "images/" + std::string(64, 'a') + ".png";
    const Json edit =
        Json{{"name", "改名医院"},       {"areaName", "东院区"}, {"address", "新地址"},
             {"introduction", "新简介"}, {"cover", picture},     {"geoArea", ""}};
    // A picture name is relative to the server's root: answered as the full
    // address there, as the console takes anything else for a local file.
    Json edited = asRecord(id, edit);
    edited["cover"] = originOf(backend_) + "/" + picture;
    QCOMPARE(console.securedResult("POST", "hospital/" + id, edit), edited);
    QCOMPARE(console.securedResult("GET", "hospital/" + id), edited);

    const std::string internal = console.addDepartment(id, "内科");
    const std::string surgery = console.addDepartment(id, "外科");
    const std::string first = console.addDoctor(id, internal, "王医生", 20000);
    const std::string second = console.addDoctor(id, internal, "李医生", 19998);
    QCOMPARE(
        console.departments(id),
        Json::parse(R"([{"id":")" + internal + R"(","name":"内科","doctors":[)" + R"({"id":")" +
                    first + R"(","name":"王医生","fee":20000,"feeText":"200"},)" + R"({"id":")" +
                    second + R"(","name":"李医生","fee":19998,"feeText":"199.98"}]},)" +
                    R"({"id":")" + surgery + R"(","name":"外科","doctors":[]}])"));

    const ApiAnswer removed = console.call("DELETE", "hospital/" + id);
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.message(), "删除成功"s);
    QCOMPARE(console.call("GET", "hospital/" + id).status, 404);
    QCOMPARE(console.call("GET", "department/" + id + "/doctors").status, 404);
    QCOMPARE(queryInteger(backend_.dataDir(),
                          "SELECT COUNT(*) FROM departments WHERE hospital_id = ?", id),
             0);
    QCOMPARE(queryInteger(backend_.dataDir(),
                          "SELECT COUNT(*) FROM doctors WHERE department_id = ?", internal),
             0);
    // The other hospital is untouched.
    QCOMPARE(console.call("GET", "hospital/" + later).status, 200);
}

void BackendHospitalTest::editKeepsTheCityWhenNoneIsSent() {
    Console& console = *console_;
    const std::string id = console.addHospital("城市医院");
    const auto city = [&] {
        return queryInteger(backend_.dataDir(),
                            "SELECT CAST(geo_area AS INTEGER) FROM hospitals WHERE id = ?", id);
    };
    QCOMPARE(city(), 4401);
    QCOMPARE(console.call("POST", "hospital/" + id, hospitalBody("城市医院", "")).status, 200);
    QCOMPARE(city(), 4401);
    QCOMPARE(console.call("POST", "hospital/" + id, hospitalBody("城市医院", "3301")).status, 200);
    QCOMPARE(city(), 3301);
}

void BackendHospitalTest::departmentWithDoctorsIsNotDeleted() {
    Console& console = *console_;
    const std::string h = console.addHospital("科室医院");
    const std::string d = console.addDepartment(h, "儿科");
    const std::string o = console.addDoctor(h, d, "张医生", 5000);

    const ApiAnswer refused = console.call("DELETE", "department/" + h + "/" + d, Json::object());
    QCOMPARE(refused.status, 400);
    QCOMPARE(refused.body["success"], false);
    QCOMPARE(refused.message(), "科室下还有医生，无法删除"s);
    QCOMPARE(console.departments(h).size(), std::size_t{1});

    QCOMPARE(console.call("DELETE", "doctor/" + h + "/" + d + "/" + o).status, 200);
    const ApiAnswer removed = console.call("DELETE", "department/" + h + "/" + d, Json::object());
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.message(), "删除成功"s);
    QCOMPARE(console.departments(h), Json::array());
}

void BackendHospitalTest::doctorFee_data() {
    QTest::addColumn<QByteArray>("fee");   // JSON text
    QTest::addColumn<QString>("feeText");  // empty: refused
    QTest::newRow("whole yuan") << QByteArray("20000") << "200";
    QTest::newRow("two decimals") << QByteArray("19998") << "199.98";
    QTest::newRow("one decimal") << QByteArray("50") << "0.5";
    QTest::newRow("smallest") << QByteArray("1") << "0.01";
    QTest::newRow("ten yuan ten") << QByteArray("1010") << "10.1";
    QTest::newRow("largest") << QByteArray("99999999") << "999999.99";
    QTest::newRow("zero") << QByteArray("0") << "";
    QTest::newRow("negative") << QByteArray("-100") << "";
    QTest::newRow("too large") << QByteArray("100000000") << "";
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << "";
    QTest::newRow("fraction of a hundredth") << QByteArray("200.5") << "";
    QTest::newRow("exponent") << QByteArray("2e4") << "";
}

void BackendHospitalTest::doctorFee() {
    QFETCH(QByteArray, fee);
    QFETCH(QString, feeText);
    Console& console = *console_;
    const std::string h = console.addHospital("挂号费医院");
    const std::string d = console.addDepartment(h, "内科");
    const std::string o = console.addDoctor(h, d, "原医生", 5000);
    const Json body = Json::parse(R"({"name":"医生","fee":)" + fee.toStdString() + "}");

    const ApiAnswer added = console.call("PUT", "doctor/" + h + "/" + d + "/", body);
    const ApiAnswer edited = console.call("POST", "doctor/" + h + "/" + d + "/" + o, body);
    const Json doctors = console.departments(h)[0]["doctors"];
    if (feeText.isEmpty()) {
        QCOMPARE(added.status, 400);
        QCOMPARE(added.message(), "挂号费应在 0.01 至 999999.99 元之间"s);
        QCOMPARE(edited.status, 400);
        QCOMPARE(doctors, Json::parse(R"([{"id":")" + o +
                                      R"(","name":"原医生","fee":5000,"feeText":"50"}])"));
        return;
    }
    const Json text = feeText.toStdString();
    const Json addedDoctor = console.opened(added);
    QCOMPARE(addedDoctor["fee"], body["fee"]);
    QCOMPARE(addedDoctor["feeText"], text);
    QCOMPARE(console.opened(edited),
             (Json{{"id", o}, {"name", "医生"}, {"fee", body["fee"]}, {"feeText", text}}));
    QCOMPARE(doctors.size(), std::size_t{2});
    for (const Json& listed : doctors) {
        QCOMPARE(listed["fee"], body["fee"]);
        QCOMPARE(listed["feeText"], text);
    }
}

void BackendHospitalTest::unknownOrMismatchedIds_data() {
    QTest::addColumn<QString>("method");
    // {h} {d} {o}: a hospital, its department and doctor; {H} {D} {O}: those
    // of another hospital; {x}: an id nothing has.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QByteArray doctor = R"({"name":"医生","fee":100})";
    const QByteArray hospital = QByteArray::fromStdString(hospitalBody("医院").dump());
    const QByteArray department = R"({"name":"科室"})";
    QTest::newRow("get hospital") << "GET"
                                  << "hospital/{x}" << QByteArray() << "医院不存在";
    QTest::newRow("edit hospital") << "POST"
                                   << "hospital/{x}" << hospital << "医院不存在";
    QTest::newRow("delete hospital") << "DELETE"
                                     << "hospital/{x}" << QByteArray() << "医院不存在";
    QTest::newRow("departments") << "GET"
                                 << "department/{x}/doctors" << QByteArray() << "医院不存在";
    QTest::newRow("add department") << "PUT"
                                    << "department/{x}/" << department << "医院不存在";
    QTest::newRow("delete department of another hospital")
        << "DELETE"
        << "department/{h}/{D}" << QByteArray("{}") << "科室不存在";
    QTest::newRow("delete department of unknown hospital")
        << "DELETE"
        << "department/{x}/{d}" << QByteArray("{}") << "医院不存在";
    QTest::newRow("add doctor to unknown department")
        << "PUT"
        << "doctor/{h}/{x}/" << doctor << "科室不存在";
    QTest::newRow("add doctor to department of another hospital")
        << "PUT"
        << "doctor/{h}/{D}/" << doctor << "科室不存在";
    QTest::newRow("edit unknown doctor") << "POST"
                                         << "doctor/{h}/{d}/{x}" << doctor << "医生不存在";
    QTest::newRow("edit doctor of another department")
        << "POST"
        << "doctor/{h}/{d}/{O}" << doctor << "医生不存在";
    QTest::newRow("edit doctor through another hospital")
        << "POST"
        << "doctor/{H}/{d}/{o}" << doctor << "科室不存在";
    QTest::newRow("delete doctor of another department")
        << "DELETE"
        << "doctor/{h}/{d}/{O}" << QByteArray() << "医生不存在";
    QTest::newRow("delete doctor of unknown hospital")
        << "DELETE"
        << "doctor/{x}/{d}/{o}" << QByteArray() << "医院不存在";
}

void BackendHospitalTest::unknownOrMismatchedIds() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    Console& console = *console_;
    const std::string h = console.addHospital("甲医院");
    const std::string d = console.addDepartment(h, "内科");
    const std::string o = console.addDoctor(h, d, "甲医生", 3000);
    const std::string H = console.addHospital("乙医院");
    const std::string D = console.addDepartment(H, "内科");
    const std::string O = console.addDoctor(H, D, "乙医生", 3000);
    const Json before = Json::array({console.departments(h), console.departments(H)});

    const std::string target = fill(path, {{"{h}", h},
                                           {"{d}", d},
                                           {"{o}", o},
                                           {"{H}", H},
                                           {"{D}", D},
                                           {"{O}", O},
                                           {"{x}", "0123456789abcdef"}});
    const ApiAnswer answer = send(console.client(), method.toStdString(), "/manager/" + target,
                                  body.toStdString(), "application/json", console.token());
    QCOMPARE(answer.status, 404);
    QCOMPARE(answer.body["success"], false);
    QCOMPARE(QString::fromStdString(answer.message()), message);
    QCOMPARE(Json::array({console.departments(h), console.departments(H)}), before);
}

void BackendHospitalTest::refusedBodies_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const auto hospitalWith = [](const char* key, const Json& value) {
        Json body = hospitalBody("医院");
        if (value.is_discarded()) {
            body.erase(key);
        } else {
            body[key] = value;
        }
        return QByteArray::fromStdString(body.dump());
    };
    const Json missing(Json::value_t::discarded);
    QTest::newRow("hospital without name")
        << "PUT"
        << "hospital/" << hospitalWith("name", missing) << "参数错误：name";
    QTest::newRow("blank hospital name")
        << "PUT"
        << "hospital/" << hospitalWith("name", " \u3000") << "请输入医院名称";
    // Limits count characters, not bytes: 50 Chinese characters are 150 bytes.
    const auto repeated = [](const char* text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += text;
        return out;
    };
    QTest::newRow("name of 51 characters")
        << "PUT"
        << "hospital/" << hospitalWith("name", repeated("医", 51)) << "医院名称不能超过50个字";
    QTest::newRow("campus of 51 characters")
        << "PUT"
        << "hospital/" << hospitalWith("areaName", repeated("院", 51)) << "院区名称不能超过50个字";
    QTest::newRow("address of 201 characters")
        << "PUT"
        << "hospital/" << hospitalWith("address", repeated("路", 201)) << "医院地址不能超过200个字";
    QTest::newRow("introduction of 2001 characters")
        << "POST"
        << "hospital/{h}" << hospitalWith("introduction", repeated("a", 2001))
        << "医院简介不能超过2000个字";
    QTest::newRow("empty address")
        << "PUT"
        << "hospital/" << hospitalWith("address", "") << "请输入医院地址";
    QTest::newRow("empty introduction")
        << "PUT"
        << "hospital/" << hospitalWith("introduction", "") << "请输入医院简介";
    QTest::newRow("empty cover") << "PUT"
                                 << "hospital/" << hospitalWith("cover", "") << "请上传医院封面";
    QTest::newRow("new hospital without city")
        << "PUT"
        << "hospital/" << hospitalWith("geoArea", "") << "请选择医院所在城市";
    QTest::newRow("unknown city") << "PUT"
                                  << "hospital/" << hospitalWith("geoArea", "44")
                                  << "所选城市不存在";
    QTest::newRow("city as a number")
        << "PUT"
        << "hospital/" << hospitalWith("geoArea", 4401) << "参数错误：geoArea";
    QTest::newRow("edit with blank name")
        << "POST"
        << "hospital/{h}" << hospitalWith("name", "") << "请输入医院名称";
    QTest::newRow("not JSON") << "PUT"
                              << "hospital/" << QByteArray("name=x") << "请求格式错误";
    QTest::newRow("blank department name")
        << "PUT"
        << "department/{h}/" << QByteArray(R"({"name":""})") << "请输入科室名称";
    QTest::newRow("blank doctor name")
        << "PUT"
        << "doctor/{h}/{d}/" << QByteArray(R"({"name":"","fee":1})") << "请输入医生姓名";
    const auto named = [&](const char* text, int count, const char* rest) {
        return QByteArray::fromStdString(R"({"name":")" + repeated(text, count) + "\"" + rest +
                                         "}");
    };
    QTest::newRow("department name of 51 characters")
        << "PUT"
        << "department/{h}/" << named("科", 51, "") << "科室名称不能超过50个字";
    QTest::newRow("new doctor name of 51 characters")
        << "PUT"
        << "doctor/{h}/{d}/" << named("王", 51, R"(,"fee":1)") << "医生姓名不能超过50个字";
    QTest::newRow("edited doctor name of 51 characters")
        << "POST"
        << "doctor/{h}/{d}/{o}" << named("a", 51, R"(,"fee":1)") << "医生姓名不能超过50个字";
    QTest::newRow("doctor without fee")
        << "PUT"
        << "doctor/{h}/{d}/" << QByteArray(R"({"name":"王"})") << "参数错误：fee";
    QTest::newRow("fee as text") << "POST"
                                 << "doctor/{h}/{d}/{o}"
                                 << QByteArray(R"({"name":"王","fee":"200"})") << "参数错误：fee";
}

void BackendHospitalTest::refusedBodies() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    Console& console = *console_;
    const std::string h = console.addHospital("校验医院");
    const std::string d = console.addDepartment(h, "内科");
    const std::string o = console.addDoctor(h, d, "校验医生", 3000);
    const std::size_t hospitals = console.hospitals().size();
    const Json before = console.securedResult("GET", "hospital/" + h);
    const Json departments = console.departments(h);

    const ApiAnswer answer = send(console.client(), method.toStdString(),
                                  "/manager/" + fill(path, {{"{h}", h}, {"{d}", d}, {"{o}", o}}),
                                  body.toStdString(), "application/json", console.token());
    QCOMPARE(answer.status, 400);
    QCOMPARE(answer.body["success"], false);
    QCOMPARE(QString::fromStdString(answer.message()), message);
    QCOMPARE(console.hospitals().size(), hospitals);
    QCOMPARE(console.securedResult("GET", "hospital/" + h), before);
    QCOMPARE(console.departments(h), departments);
}

void BackendHospitalTest::unpairedSessionChangesNothing_data() {
    QTest::addColumn<QString>("method");
    // {h} {d} {o}: a hospital, its department and doctor; {e}: an empty department
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    const QByteArray hospital = QByteArray::fromStdString(hospitalBody("未配对医院").dump());
    const QByteArray doctor = R"({"name":"未配对医生","fee":100})";
    QTest::newRow("add hospital") << "PUT"
                                  << "hospital/" << hospital;
    QTest::newRow("edit hospital") << "POST"
                                   << "hospital/{h}" << hospital;
    QTest::newRow("delete hospital") << "DELETE"
                                     << "hospital/{h}" << QByteArray();
    QTest::newRow("add department") << "PUT"
                                    << "department/{h}/" << QByteArray(R"({"name":"新科室"})");
    QTest::newRow("delete department") << "DELETE"
                                       << "department/{h}/{e}" << QByteArray("{}");
    QTest::newRow("add doctor") << "PUT"
                                << "doctor/{h}/{d}/" << doctor;
    QTest::newRow("edit doctor") << "POST"
                                 << "doctor/{h}/{d}/{o}" << doctor;
    QTest::newRow("delete doctor") << "DELETE"
                                   << "doctor/{h}/{d}/{o}" << QByteArray();
}

void BackendHospitalTest::unpairedSessionChangesNothing() {
    // Signed in, but the key agreement never finished: no secured answer can
    // be made, so the change must not happen either.
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    Console& console = *console_;
    const std::string h = console.addHospital("配对医院");
    const std::string d = console.addDepartment(h, "内科");
    const std::string e = console.addDepartment(h, "空科室");
    const std::string o = console.addDoctor(h, d, "配对医生", 5000);
    const auto snapshot = [&] {
        return Json::array({console.hospitals(), console.securedResult("GET", "hospital/" + h),
                            console.departments(h)});
    };
    const Json before = snapshot();
    const auto client = backend_.client();
    const LoginAttempt attempt = login(*client, "unpaired", "pw");
    QCOMPARE(attempt.answer.status, 200);
    const std::string token = attempt.answer.body["result"]["token"];

    const std::string target = fill(path, {{"{h}", h}, {"{d}", d}, {"{e}", e}, {"{o}", o}});
    const ApiAnswer answer = send(*client, method.toStdString(), "/manager/" + target,
                                  body.toStdString(), "application/json", token);
    QCOMPARE(answer.status, 403);
    QCOMPARE(answer.message(), "加密通信未建立，请重新登录"s);
    QCOMPARE(snapshot(), before);
}

void BackendHospitalTest::blankCampusIsTheMainCampus() {
    Json body = hospitalBody("院区医院");
    body["areaName"] = "";
    QCOMPARE(console_->securedResult("PUT", "hospital/", body)["areaName"], "主院区");
}

void BackendHospitalTest::coverFollowsTheServerAddress() {
    // The console sends back the cover it was given: an upload's name made
    // into an address at the port of that run.
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/data";
    std::string name;
    struct Cover {
        const char* how;
        std::string sent;
        bool ours;  // answered at the current address; else kept as sent
    };
    std::vector<Cover> covers;
    std::vector<std::string> ids;
    int firstPort = 0;
    {
        BackendProcess first(dataDir);
        QVERIFY2(first.start(), qPrintable(first.lastError()));
        firstPort = first.port();
        QVERIFY(first.addAccount("mover", "pw", true));
        Console console(first, "mover");
        QVERIFY(console.ok());
        name = uploadPicture(console.client(), "\x89PNG\r\n\x1a\n"s + "moving cover");
        QVERIFY(name.starts_with("images/"));
        const std::string unknown = "images/" + std::string(64, 'b') + ".png";
        covers = {
            {"address at this run's port", originOf(first) + "/" + name, true},
            {"address under another name", "https://localhost:1/" + name, true},
            {"the upload's name", name, true},
            {"another server's picture", "https://cdn.example.com/covers/a.png", false},
            {"a picture this server does not have", originOf(first) + "/" + unknown, false},
        };
        for (const Cover& cover : covers) {
            Json body = hospitalBody(cover.how);
            body["cover"] = cover.sent;
            const Json created = console.securedResult("PUT", "hospital/", body);
            ids.push_back(created.value("id", ""));
            QVERIFY2(!ids.back().empty(), cover.how);
            QCOMPARE(created["cover"],
                     cover.ours ? Json(originOf(first) + "/" + name) : Json(cover.sent));
        }
        QCOMPARE(first.stop(), 0);
    }
    BackendProcess second(dataDir);
    QVERIFY2(second.start(), qPrintable(second.lastError()));
    // Another port, as the demo picks a free one each run.
    for (int attempt = 0; attempt < 3 && second.port() == firstPort; ++attempt) {
        QCOMPARE(second.stop(), 0);
        QVERIFY2(second.start(), qPrintable(second.lastError()));
    }
    QVERIFY(second.port() != firstPort);
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        Console console(second, "mover", host);
        QVERIFY(console.ok());
        // NOLINTBEGIN(performance-inefficient-string-concatenation): twice, in a test
        const std::string ourCover =
            "https://" + host + ":" + std::to_string(second.port()) + "/" + name;
        // NOLINTEND(performance-inefficient-string-concatenation)
        for (std::size_t i = 0; i < covers.size(); ++i) {
            const Json hospital = console.securedResult("GET", "hospital/" + ids[i]);
            const Json expected = covers[i].ours ? Json(ourCover) : Json(covers[i].sent);
            QVERIFY2(hospital["cover"] == expected,
                     (covers[i].how + " via "s + host + ": " + hospital["cover"].dump()).c_str());
        }
        const ApiAnswer picture = get(console.client(), "/" + name);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.text, "\x89PNG\r\n\x1a\n"s + "moving cover");
    }
}

void BackendHospitalTest::coverAddressFollowsAValidHostOnly_data() {
    QTest::addColumn<QString>("host");    // the Host header sent
    QTest::addColumn<QString>("origin");  // empty: the address the connection came in on
    QTest::newRow("name and port") << "localhost:8443"
                                   << "https://localhost:8443";
    QTest::newRow("name without port") << "picture-host"
                                       << "https://picture-host";
    QTest::newRow("IPv6 and port") << "[::1]:9"
                                   << "https://[::1]:9";
    QTest::newRow("a path") << "evil.example/x" << QString();
    QTest::newRow("markup") << "<b>h</b>" << QString();
    QTest::newRow("port 0") << "host:0" << QString();
    QTest::newRow("port too large") << "host:65536" << QString();
    QTest::newRow("two ports") << "host:1:2" << QString();
    QTest::newRow("unclosed IPv6") << "[::1" << QString();
}

void BackendHospitalTest::coverAddressFollowsAValidHostOnly() {
    QFETCH(QString, host);
    QFETCH(QString, origin);
    if (origin.isEmpty()) origin = originOfPort(backend_.port());
    Console& console = *console_;
    const std::string name = uploadPicture(console.client(), "\x89PNG\r\n\x1a\n"s + "host");
    QVERIFY(!name.empty());
    Json body = hospitalBody("主机医院");
    body["cover"] = name;
    const std::string id = console.securedResult("PUT", "hospital/", body).value("id", "");
    QVERIFY(!id.empty());
    const ApiAnswer answer =
        console.call("GET", "hospital/" + id, nullptr, true, {{"Host", host.toStdString()}});
    QCOMPARE(answer.status, 200);
    QCOMPARE(console.opened(answer)["cover"], Json(origin.toStdString() + "/" + name));
}

void BackendHospitalTest::demoSeed() {
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/data";
    Json seeded;
    std::string removed;
    {
        BackendProcess first(dataDir);
        QVERIFY2(first.start(0, {"--demo"}), qPrintable(first.lastError()));
        QVERIFY(first.addAccount("demo", "pw", true));
        Console console(first, "demo");
        QVERIFY(console.ok());
        seeded = console.hospitals();
        QVERIFY(seeded.size() >= 5);
        QStringList campuses;
        for (const Json& hospital : seeded) {
            QCOMPARE(keysOf(hospital), kHospitalKeys);
            for (const char* key : {"name", "areaName", "address", "introduction"}) {
                QVERIFY(!hospital[key].get<std::string>().empty());
            }
            campuses << QString::fromStdString(hospital["areaName"]);
            // A full address at this run's port: the console loads it as it is.
            const std::string cover = hospital["cover"];
            const auto address =
                QRegularExpression("^" + QRegularExpression::escape(originOfPort(first.port())) +
                                   "(/images/[0-9a-f]{64}\\.png)$")
                    .match(QString::fromStdString(cover));
            QVERIFY2(address.hasMatch(), cover.c_str());
            const ApiAnswer picture = get(console.client(), address.captured(1).toStdString());
            QCOMPARE(picture.status, 200);
            QCOMPARE(picture.header("Content-Type"), "image/png"s);
            const QImage image = QImage::fromData(QByteArray::fromStdString(picture.text), "PNG");
            QVERIFY(!image.isNull());
            QVERIFY(image.width() >= 100 && image.height() >= 100);

            const Json departments = console.departments(hospital["id"]);
            QVERIFY(departments.size() >= 3 && departments.size() <= 6);
            for (const Json& department : departments) {
                QVERIFY(department["doctors"].size() >= 2 && department["doctors"].size() <= 4);
            }
        }
        QVERIFY(campuses.contains("主院区"));
        QVERIFY(QSet<QString>(campuses.begin(), campuses.end()).size() > 1);

        removed = seeded[0]["id"];
        QCOMPARE(console.call("DELETE", "hospital/" + removed).status, 200);
        QCOMPARE(first.stop(), 0);
    }
    BackendProcess second(dataDir);
    QVERIFY2(second.start(0, {"--demo"}), qPrintable(second.lastError()));
    Console console(second, "demo");
    QVERIFY(console.ok());
    // Nothing added twice, and the staff's deletion stands; the covers are at
    // the new run's address.
    Json expected = seeded;
    expected.erase(expected.begin());
    for (Json& hospital : expected) {
        std::string cover = hospital["cover"];
        hospital["cover"] = originOf(second) + cover.substr(cover.find("/images/"));
    }
    QCOMPARE(console.hospitals(), expected);
}

void BackendHospitalTest::demoSeedLeavesStaffHospitalsAlone() {
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/data";
    {
        BackendProcess first(dataDir);
        QVERIFY2(first.start(), qPrintable(first.lastError()));
        QVERIFY(first.addAccount("owner", "pw", true));
        Console console(first, "owner");
        QVERIFY(!console.addHospital("自己的医院").empty());
        QCOMPARE(first.stop(), 0);
    }
    BackendProcess second(dataDir);
    QVERIFY2(second.start(0, {"--demo"}), qPrintable(second.lastError()));
    Console console(second, "owner");
    const Json hospitals = console.hospitals();
    QCOMPARE(hospitals.size(), std::size_t{1});
    QCOMPARE(hospitals[0]["name"], "自己的医院");
}

AGENT_TEST_MAIN(BackendHospitalTest, Core)
#include "backend_hospital_test.moc"
