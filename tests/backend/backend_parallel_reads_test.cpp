// Reads beside writes, in process: a read (a session lookup, a list) does
// not wait for a write in progress and sees only what was committed; a
// write does not wait for a long read, which keeps its snapshot; and a
// read connection cannot write.
#include <QtTest>
#include <chrono>
#include <future>
#include <string>

#include "features/auth/account_store.h"
#include "features/hospital/hospital_store.h"
#include "features/order/order_store.h"
#include "security/password_hasher.h"
#include "security/secret_protector.h"
#include "security/session_store.h"
#include "storage/database.h"
#include "test_main.h"

using namespace agent_backend;

namespace {

// Long enough for any machine; a read that waits for the write never ends
// before the write does.
constexpr auto kAnswerWithin = std::chrono::seconds(20);

struct Folder {
    QTemporaryDir dir;
    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }
};

// A write transaction left open on the writing connection, as a slow write
// (a long import, a disk sync) holds it.
class WriteInProgress {
  public:
    explicit WriteInProgress(Database& db) : db_(db), lock_(db.lock()) {
        db_.prepare("BEGIN IMMEDIATE").run();
        db_.prepare(
               "INSERT INTO hospitals (id, name, area_name, address, introduction, cover, "
               "geo_area) VALUES ('uncommitted', 'x', '', '', '', '', '')")
            .run();
    }
    ~WriteInProgress() { db_.prepare("ROLLBACK").run(); }

  private:
    Database& db_;
    std::unique_lock<std::mutex> lock_;
};

}  // namespace

class BackendParallelReadsTest : public QObject {
    Q_OBJECT

  private slots:
    void readsDoNotWaitForAWrite_data();
    void readsDoNotWaitForAWrite();
    void aWriteDoesNotWaitForALongRead();
    void readConnectionsCannotWrite();
};

void BackendParallelReadsTest::readsDoNotWaitForAWrite_data() {
    QTest::addColumn<QString>("read");
    QTest::newRow("session lookup") << "session";
    QTest::newRow("account of a sign-in") << "account";
    QTest::newRow("order list") << "orders";
    QTest::newRow("hospital list") << "hospitals";
}

void BackendParallelReadsTest::readsDoNotWaitForAWrite() {
    QFETCH(QString, read);
    Folder folder;
    Database db(folder.file("backend.db"));
    const SecretProtector protector(folder.file("storage.key"));
    const PasswordHasher hasher(10);
    AccountStore accounts(db, hasher);
    SessionStore sessions(db, protector, std::chrono::hours(1));
    OrderStore orders(db);
    HospitalStore hospitals(db);
    const Account account = accounts.add("staff", "pw", true);
    const std::string token = sessions.create(account.id, "key", "challenge");
    orders.add(PatientChoices{}, InquiryServiceTerms{}, "test");
    hospitals.add(HospitalFields{"仁和医院", "主院区", "", "", "", "1101"});

    const auto readOnce = [&]() -> std::string {
        if (read == "session") {
            const TokenLookup lookup = sessions.find(token);
            return lookup.state == TokenState::Active ? lookup.session->accountName : "none";
        }
        if (read == "account") {
            const auto found = accounts.findById(account.id);
            return found ? found->name : "none";
        }
        if (read == "orders") {
            std::string text;
            orders.appendListText(text);
            return std::to_string(Json::parse(text).size());
        }
        return std::to_string(hospitals.list().size());
    };
    const std::string expected = readOnce();
    QVERIFY(expected != "none" && expected != "0");

    std::future<std::string> answer;
    bool answered = false;
    {
        // Ends before the checks, so that a read that waits for it can end.
        WriteInProgress write(db);
        answer = std::async(std::launch::async, readOnce);
        answered = answer.wait_for(kAnswerWithin) == std::future_status::ready;
    }
    QVERIFY2(answered, "the read waited for the write");
    QCOMPARE(answer.get(), expected);  // the uncommitted hospital is not seen
}

void BackendParallelReadsTest::aWriteDoesNotWaitForALongRead() {
    Folder folder;
    Database db(folder.file("backend.db"));
    OrderStore orders(db);
    const std::string first = orders.add(PatientChoices{}, InquiryServiceTerms{}, "test");
    orders.add(PatientChoices{}, InquiryServiceTerms{}, "test");

    // A list read half way, as a long list is while it is written out.
    auto reader = db.reader();
    auto listed = reader.prepare("SELECT record FROM agent_orders ORDER BY rowid");
    QVERIFY(listed.step());

    auto changed = std::async(std::launch::async, [&] {
        return orders.change(first, "test", "ended", [](StoredOrder& stored) {
            endOrder(stored.order, 2);
            return std::string();
        });
    });
    const bool written = changed.wait_for(kAnswerWithin) == std::future_status::ready;
    if (!written) listed.reset();  // lets a write that waits for it end
    QVERIFY2(written, "the write waited for the read");
    QVERIFY(changed.get());
    // The long read goes on in its snapshot; a new one sees the change.
    QCOMPARE(Json::parse(listed.text(0)).value("state", -1), 0);
    QVERIFY(listed.step());
    QCOMPARE(orders.find(first)->order.value("state", -1), 2);
}

void BackendParallelReadsTest::readConnectionsCannotWrite() {
    Folder folder;
    Database db(folder.file("backend.db"));
    auto reader = db.reader();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reader.prepare("DELETE FROM agent_orders").run());
}

AGENT_TEST_MAIN(BackendParallelReadsTest, Core)
#include "backend_parallel_reads_test.moc"
