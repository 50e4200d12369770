// Agency orders against a real agent-backend process: the demo orders of
// `serve --demo` at every step and state, the staff's inquiry period and
// express number over the manager API with their refusals and the order's
// log, and the `order` subcommand.
#include <sqlite3.h>

#include <QtTest>
#include <map>
#include <set>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

// The orders of the list, by id.
std::map<std::string, Json> ordersById(const Json& list) {
    // An order without an id is filed under the empty string, and of two orders with the same id
    // the later one wins.
    std::map<std::string, Json> orders;
    for (const Json& order : list) orders[order.value("id", "")] = order;
    return orders;
}

// Reads the database file directly, next to the running server, and opens it read-only so the test
// cannot change or create it. The query must take the id as its one parameter and return the count
// in the first column. The result is -1 when opening, preparing or stepping fails, so a failure is
// never mistaken for zero rows.
int countRows(const QString& dataDir, const std::string& sql, const std::string& id) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2((dataDir + "/backend.db").toStdString().c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // SQLite wants the handle closed even when opening failed, so this stands outside the
    // condition.
    sqlite3_close(db);
    return count;
}

// MM is the month and mm the minute. Seconds are cut off, as the period fields carry minutes only.
std::string minuteText(const QDateTime& time) {
    return time.toString("yyyy-MM-dd HH:mm").toStdString();
}

}  // namespace

class BackendOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(backend_.start(0, {"--demo"}), qPrintable(backend_.lastError()));
        QVERIFY(backend_.addAccount("staff", "pw", true));
        console_ = std::make_unique<SignedInClient>(backend_.client(), "staff", "pw");
        QVERIFY(console_->ok());
    }

    // Every step and every state, with the parts that make each page show.
    void demoOrdersCoverEveryStepAndState() {
        const ApiAnswer answer = console_->call("GET", "order/agent/");
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body["success"].get<bool>());
        std::set<int> steps;
        std::set<int> states;
        bool waitingForNumber = false;
        bool returnToSend = false;
        bool noAccountName = false;
        for (const Json& order : answer.body["result"]) {
            steps.insert(order["step"].get<int>());
            states.insert(order["state"].get<int>());
            const Json& documents = order["resources"];
            if (order["step"] == 4 && documents["sendByPost"] == true &&
                documents["expressNumber"] == "")
                waitingForNumber = true;
            if (order["step"] == 6 && order["trackBack"]["trackBack"] == 1) returnToSend = true;
            if (order["userName"] == "") noAccountName = true;
            if (order["step"].get<int>() >= 2) {
                const std::string qr = order["registrationOrderInfo"]["medicalCardQrCode"];
                QCOMPARE(send(*backend_.client(), "GET", "/" + qr).status, 200);
            }
        }
        QCOMPARE(steps, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(states, (std::set<int>{0, 1, 2, 3, 4}));
        QVERIFY(waitingForNumber);
        QVERIFY(returnToSend);
        QVERIFY(noAccountName);
    }

    // An order made with the subcommand at step 4 takes an inquiry period
    // once, then refuses it with the reason; the order's log names the staff.
    void anInquiryPeriodMovesTheOrderOn() {
        const std::string id = createOrder(4);
        const QDateTime now = QDateTime::currentDateTime();
        const Json period{{"startDate", minuteText(now.addSecs(-150 * 60))},
                          {"endDate", minuteText(now.addSecs(-60 * 60))}};
        const std::string path = "inquiryDuration/" + id + "/agent/duration";
        const ApiAnswer accepted = console_->call("PUT", path, period);
        QCOMPARE(accepted.status, 200);
        QCOMPARE(QString::fromStdString(accepted.message()), QStringLiteral("问诊时长已添加"));
        const Json order = orderById(id);
        QCOMPARE(order["step"].get<int>(), 5);
        QCOMPARE(order["duration"]["start"], period["startDate"]);
        QCOMPARE(QString::fromStdString(order["duration"]["duration"].get<std::string>()),
                 QStringLiteral("1小时30分钟"));
        QVERIFY(order["duration"]["fee"].get<qint64>() > 0);

        const ApiAnswer again = console_->call("PUT", path, period);
        QCOMPARE(again.status, 400);
        QCOMPARE(QString::fromStdString(again.message()),
                 QStringLiteral("订单当前不在填写问诊时长的阶段"));
        QCOMPARE(
            countRows(backend_.dataDir(),
                      "SELECT COUNT(*) FROM order_events WHERE order_id = ? AND actor = 'staff' "
                      "AND action = 'inquiry period'",
                      id),
            1);
    }

    void anExpressNumberCompletesTheReturn() {
        std::string id;
        // Demo patients alternate: find one that wants the documents back.
        for (int patient = 1; patient < 20 && id.empty(); ++patient) {
            const std::string candidate = createOrder(6, patient);
            if (orderById(candidate)["trackBack"]["trackBack"] == 1) id = candidate;
        }
        QVERIFY(!id.empty());
        const std::string path = "agent/trackedBack/" + id;
        const ApiAnswer empty = console_->call("POST", path, Json{{"expressNumber", ""}});
        QCOMPARE(empty.status, 400);
        QCOMPARE(QString::fromStdString(empty.message()), QStringLiteral("请输入需寄回的快递单号"));

        const ApiAnswer accepted =
            console_->call("POST", path, Json{{"expressNumber", "SF1234567"}});
        QCOMPARE(accepted.status, 200);
        QCOMPARE(QString::fromStdString(accepted.message()), QStringLiteral("快递单号已添加"));
        const Json order = orderById(id);
        QCOMPARE(order["step"].get<int>(), 7);
        QCOMPARE(order["state"].get<int>(), 1);
        QCOMPARE(order["trackBack"]["expressNumber"], Json("SF1234567"));

        const ApiAnswer unknown =
            console_->call("POST", "agent/trackedBack/nope", Json{{"expressNumber", "SF1"}});
        QCOMPARE(unknown.status, 404);
        QCOMPARE(QString::fromStdString(unknown.message()), QStringLiteral("订单不存在"));
    }

    void theSubcommandAdvancesAndShows() {
        const std::string id = createOrder(1);
        const CommandResult advanced = BackendProcess::run(
            {"order", "advance", "--data", backend_.dataDir(), QString::fromStdString(id)});
        QCOMPARE(advanced.exitCode, 0);
        QVERIFY(advanced.out.contains("step 2"));
        QCOMPARE(orderById(id)["step"].get<int>(), 2);
        const CommandResult shown = BackendProcess::run(
            {"order", "show", "--data", backend_.dataDir(), QString::fromStdString(id)});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.out.contains("command line\tadvanced"));
        const CommandResult bad =
            BackendProcess::run({"order", "create", "--data", backend_.dataDir(), "--step", "9"});
        QCOMPARE(bad.exitCode, 2);
    }

    void theSeedCommandAddsVariedOrders_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("lastStep");
        QTest::newRow("agency") << "agent" << 7;
        QTest::newRow("inquiry") << "inquiry" << 6;
    }

    // Orders at every step, some ended, each logged, with a few shared sets
    // of pictures; the server lists them all.
    void theSeedCommandAddsVariedOrders() {
        QFETCH(QString, kind);
        QFETCH(int, lastStep);
        constexpr int count = 120;
        QTemporaryDir dataDir;
        QVERIFY(dataDir.isValid());
        const CommandResult seeded =
            BackendProcess::run({"order", "seed", "--data", dataDir.path(), "--kind", kind,
                                 "--count", QString::number(count)});
        QCOMPARE(seeded.exitCode, 0);

        const CommandResult listed =
            BackendProcess::run({"order", "list", "--data", dataDir.path(), "--kind", kind});
        QCOMPARE(listed.exitCode, 0);
        std::set<QByteArray> ids;
        std::set<int> steps;
        std::set<int> states;
        std::set<QByteArray> patients;
        for (const QByteArray& line : listed.out.split('\n')) {
            if (line.isEmpty()) continue;
            const QList<QByteArray> fields = line.split('\t');
            QVERIFY2(fields.size() >= 4, line.constData());
            ids.insert(fields[0]);
            steps.insert(fields[1].mid(5).toInt());
            states.insert(fields[2].mid(6).toInt());
            patients.insert(fields[3]);
        }
        QCOMPARE(ids.size(), std::size_t{count});
        QCOMPARE(steps.size(), std::size_t(lastStep));
        QCOMPARE(*steps.rbegin(), lastStep);
        QVERIFY2(states.count(1) && states.count(2) && states.count(3) && states.count(4),
                 listed.out.constData());
        QCOMPARE(patients.size(), std::size_t{6});
        QVERIFY(QDir(dataDir.path() + "/images").entryList(QDir::Files).size() <= 8 * 5);

        const CommandResult shown = BackendProcess::run(
            {"order", "show", "--data", dataDir.path(), QString::fromLatin1(*ids.begin())});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY(shown.out.contains("command line\tcreated"));

        BackendProcess server(dataDir.path());
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY(server.addAccount("staff", "pw", true));
        SignedInClient client(server.client(), "staff", "pw");
        QVERIFY(client.ok());
        const ApiAnswer answer = client.call("GET", "order/" + kind.toStdString() + "/");
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body["result"].size(), std::size_t{count});
    }

    // Hospitals with their departments sharing six covers, and log rows over
    // the last week, all served.
    void theSeedCommandAddsHospitalsAndLogRows() {
        constexpr int hospitals = 15;
        constexpr int logRows = 45;
        QTemporaryDir dataDir;
        QVERIFY(dataDir.isValid());
        const CommandResult seeded = BackendProcess::run({"order", "seed", "--data", dataDir.path(),
                                                          "--hospitals", QString::number(hospitals),
                                                          "--log-rows", QString::number(logRows)});
        QCOMPARE(seeded.exitCode, 0);
        QCOMPARE(QDir(dataDir.path() + "/images").entryList(QDir::Files).size(), 6);

        BackendProcess server(dataDir.path());
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY(server.addAccount("staff", "pw", true));
        SignedInClient client(server.client(), "staff", "pw");
        QVERIFY(client.ok());
        const Json listed = client.securedResult("GET", "hospital/");
        QVERIFY(listed.is_array());
        QCOMPARE(listed.size(), std::size_t{hospitals});
        std::set<std::string> names;
        for (const Json& hospital : listed)
            names.insert(hospital.value("name", "") + hospital.value("areaName", ""));
        QCOMPARE(names.size(), std::size_t{hospitals});
        const Json departments =
            client.call("GET", "department/" + listed.back().value("id", "") + "/doctors")
                .body["result"];
        QVERIFY(departments.is_array() && !departments.empty());

        const QDateTime now = QDateTime::currentDateTime();
        const Json range{{"start", now.addDays(-8).toString("yyyy-MM-dd HH:mm:ss").toStdString()},
                         {"end", now.addSecs(60).toString("yyyy-MM-dd HH:mm:ss").toStdString()}};
        const Json entries = client.securedResult("POST", "logcat", range);
        QVERIFY(entries.is_array());
        // The server's own entries for this client's requests answer from its port.
        const auto seededRows = std::count_if(entries.begin(), entries.end(), [](const Json& e) {
            return e.value("serverPort", 0) == 8443;
        });
        QCOMPARE(seededRows, logRows);
    }

  private:
    std::string createOrder(int step, int patient = 6) {
        const CommandResult created =
            BackendProcess::run({"order", "create", "--data", backend_.dataDir(), "--step",
                                 QString::number(step), "--patient", QString::number(patient)});
        if (created.exitCode != 0) qWarning() << created.err;
        return created.out.left(created.out.indexOf('\t')).toStdString();
    }

    // Fetches the list anew on each call, so it shows the order as it is now. An unknown id yields
    // a null Json, because the map's operator[] inserts an empty entry.
    Json orderById(const std::string& id) {
        return ordersById(console_->call("GET", "order/agent/").body["result"])[id];
    }

    BackendProcess backend_;
    // A pointer, since the client can sign in only after initTestCase has started the server and
    // added the account.
    std::unique_ptr<SignedInClient> console_;
};

AGENT_TEST_MAIN(BackendOrderTest, Core)
#include "backend_order_test.moc"
