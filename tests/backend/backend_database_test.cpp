// The store's prepared statements, in process: a statement is compiled once
// per SQL text and lent out again, and each use starts clean whatever the
// one before left (bindings, an error, an unfinished read).
#include <QtTest>
#include <string>

#include "storage/database.h"
#include "test_main.h"

using agent_backend::Database;
using agent_backend::DatabaseError;

namespace {

constexpr const char* kInsert = "INSERT INTO items (name, note) VALUES (?, ?)";
constexpr const char* kNoteOf = "SELECT note FROM items WHERE name = ?";

// A database file with a table of named items.
struct ItemsFile {
    QTemporaryDir folder;
    std::string path = folder.filePath(QStringLiteral("items.db")).toStdString();

    ItemsFile() {
        Database db(path);
        auto lock = db.lock();
        db.prepare("CREATE TABLE items (name TEXT PRIMARY KEY, note TEXT)").run();
    }
};

}  // namespace

class BackendDatabaseTest : public QObject {
    Q_OBJECT

  private slots:
    void statementIsReusedWithItsBindingsCleared();
    void statementWorksAgainAfterAFailedStep();
    void failedTransactionLeavesTheStatementsUsable();
    void nestedUsesOfOneTextDoNotShareAStatement();
    void endedStatementHoldsNoRead();
    void cacheKeepsAtMostItsCapacity();
};

void BackendDatabaseTest::statementIsReusedWithItsBindingsCleared() {
    ItemsFile file;
    Database db(file.path);
    auto lock = db.lock();
    const std::size_t before = db.cachedStatements();
    db.prepare(kInsert).bind(1, "a").bind(2, "first").run();
    // The second use binds only the name: the note must not be the first
    // use's value.
    db.prepare(kInsert).bind(1, "b").run();
    QCOMPARE(db.cachedStatements(), before + 1);

    auto note = db.prepare(kNoteOf);
    QVERIFY(note.bind(1, "a").step());
    QCOMPARE(note.optionalText(0), std::optional<std::string>("first"));
    note.reset();
    QVERIFY(note.bind(1, "b").step());
    QVERIFY(!note.optionalText(0));
}

void BackendDatabaseTest::statementWorksAgainAfterAFailedStep() {
    ItemsFile file;
    Database db(file.path);
    auto lock = db.lock();
    db.prepare(kInsert).bind(1, "a").bind(2, "x").run();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.prepare(kInsert).bind(1, "a").bind(2, "y").run());
    db.prepare(kInsert).bind(1, "b").bind(2, "z").run();

    auto note = db.prepare(kNoteOf);
    QVERIFY(note.bind(1, "a").step());
    QCOMPARE(note.text(0), std::string("x"));
    note.reset();
    QVERIFY(note.bind(1, "b").step());
    QCOMPARE(note.text(0), std::string("z"));
}

void BackendDatabaseTest::failedTransactionLeavesTheStatementsUsable() {
    ItemsFile file;
    Database db(file.path);
    auto lock = db.lock();
    db.prepare(kInsert).bind(1, "a").run();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.transaction([&] {
        db.prepare(kInsert).bind(1, "b").run();
        db.prepare(kInsert).bind(1, "a").run();  // taken: rolls back "b" too
    }));
    db.transaction([&] { db.prepare(kInsert).bind(1, "c").run(); });

    auto names =
        db.prepare("SELECT group_concat(name, ',') FROM (SELECT name FROM items ORDER BY name)");
    QVERIFY(names.step());
    QCOMPARE(names.text(0), std::string("a,c"));
}

void BackendDatabaseTest::nestedUsesOfOneTextDoNotShareAStatement() {
    ItemsFile file;
    Database db(file.path);
    auto lock = db.lock();
    for (const char* name : {"a", "b", "c"}) db.prepare(kInsert).bind(1, name).bind(2, name).run();

    constexpr const char* kAll = "SELECT name FROM items ORDER BY name";
    std::string pairs;
    auto outer = db.prepare(kAll);
    while (outer.step()) {
        auto inner = db.prepare(kAll);
        while (inner.step()) pairs += outer.text(0) + inner.text(0) + " ";
    }
    QCOMPARE(pairs, std::string("aa ab ac ba bb bc ca cb cc "));
    // The outer one went back to the cache; the inner ones were their own.
    auto again = db.prepare(kAll);
    QVERIFY(again.step());
    QCOMPARE(again.text(0), std::string("a"));
}

void BackendDatabaseTest::endedStatementHoldsNoRead() {
    ItemsFile file;
    Database reader(file.path);
    Database writer(file.path);
    {
        auto lock = writer.lock();
        for (const char* name : {"a", "b"}) writer.prepare(kInsert).bind(1, name).run();
    }
    {
        // Left after its first row: a kept statement that was not reset would
        // go on holding a read of this snapshot.
        auto lock = reader.lock();
        auto names = reader.prepare("SELECT name FROM items");
        QVERIFY(names.step());
    }
    auto lock = writer.lock();
    writer.prepare(kInsert).bind(1, "c").run();
    // A truncating checkpoint must wait for every reader of an older snapshot.
    auto checkpoint = writer.prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    QVERIFY(checkpoint.step());
    QCOMPARE(checkpoint.integer(0), std::int64_t{0});  // not busy
}

void BackendDatabaseTest::cacheKeepsAtMostItsCapacity() {
    ItemsFile file;
    Database db(file.path);
    auto lock = db.lock();
    // Texts built from values (each its own) must not grow the cache without bound.
    constexpr int kTexts = static_cast<int>(agent_backend::StatementCache::kCapacity) + 20;
    for (int i = 0; i < kTexts; ++i) {
        auto sum = db.prepare("SELECT " + std::to_string(i) + " + ?");
        QVERIFY(sum.bind(1, std::int64_t{1}).step());
        QCOMPARE(sum.integer(0), std::int64_t{i + 1});
    }
    QCOMPARE(db.cachedStatements(), agent_backend::StatementCache::kCapacity);
    // An evicted text is compiled again when it comes back.
    auto first = db.prepare("SELECT 0 + ?");
    QVERIFY(first.bind(1, std::int64_t{41}).step());
    QCOMPARE(first.integer(0), std::int64_t{41});
}

AGENT_TEST_MAIN(BackendDatabaseTest, Core)
#include "backend_database_test.moc"
