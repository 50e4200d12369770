// The keyed list model: new rows are merged by key with the model's change
// signals, never a reset, and a view replaying those signals ends with the
// new rows.
#include "page/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "test_main.h"

using namespace agent;

namespace {

// Each character becomes one row, its key in the first cell and the prefixed key in the second:
// "ab" gives a, ta and b, tb. Another prefix changes every title and leaves the keys alone.
QList<QVariantList> rowsOf(const QString& keys, const QString& titlePrefix = QStringLiteral("t")) {
    QList<QVariantList> rows;
    for (const QChar key : keys) rows.append({QString(key), titlePrefix + key});
    return rows;
}

QString keysOf(const KeyedListModel& model) {
    QString keys;
    for (int row = 0; row < model.count(); ++row) keys += model.keyAt(row);
    return keys;
}

// What a view knows: the keys, kept up to date from the model's signals only.
class ShadowView {
  public:
    // Starts from the keys the model has now, so build it after the first setRows and before the
    // change to follow. The handlers capture `this` and stay connected as long as the model lives,
    // so the view must outlast the last change to the model.
    explicit ShadowView(KeyedListModel& model) : model_(model), keys_(keysOf(model)) {
        // The signal carries only positions, so the keys are read from the model. This works only
        // if the model, at each signal, holds just the changes signalled so far. Going upwards
        // puts each key at its final position.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](auto, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 keys_.insert(row, model_.keyAt(row));
                         });
        // `last` is inclusive: rows 2 to 4 are three keys.
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved,
            [this](auto, int first, int last) { keys_.remove(first, last - first + 1); });
        // Follows moves of a single row and ignores the end of the range. Qt counts the
        // destination before the row is taken out, so a move down lands one lower: in "abcde", row
        // 0 with destination 5 is inserted at 4, giving "bcdea".
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](auto, int first, int, auto, int destination) {
                             const QChar key = keys_[first];
                             keys_.remove(first, 1);
                             keys_.insert(destination > first ? destination - 1 : destination, key);
                         });
        // Rereading keeps the view right even after a reset, so equal keys alone do not prove that
        // none happened; the test counts resets separately.
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [this] { keys_ = keysOf(model_); });
    }
    QString keys() const { return keys_; }

  private:
    KeyedListModel& model_;
    QString keys_;
};

}  // namespace

class KeyedListModelTest : public QObject {
    Q_OBJECT

  private slots:
    void mergesByKey_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("first rows") << ""
                                    << "abc";
        QTest::newRow("all gone") << "abc"
                                  << "";
        QTest::newRow("same rows") << "abcdef"
                                   << "abcdef";
        QTest::newRow("inserted in the middle") << "abef"
                                                << "abcdef";
        QTest::newRow("removed here and there") << "abcdefg"
                                                << "bdeg";
        QTest::newRow("moved up") << "abcde"
                                  << "aebcd";
        QTest::newRow("moved down") << "abcde"
                                    << "bcdea";
        QTest::newRow("reversed") << "abcdef"
                                  << "fedcba";
        // Takes out d, e and f, adds x and q, and changes the order of the rows that stay, with h
        // now before b and a after c.
        QTest::newRow("everything at once") << "abcdefgh"
                                            << "xhbqcag";
    }
    void mergesByKey() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        KeyedListModel model({"id", "title"});
        // Checks the model's own consistency at its signals and reports a violation as a failure
        // of this test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        ShadowView view(model);
        // Created after the first fill, so that only the merge is counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The new prefix gives the rows that stay a changed title, so a merge that moved rows
        // properly but kept old values would fail below.
        model.setRows(rowsOf(after, QStringLiteral("new ")));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(keysOf(model), after);
        QCOMPARE(view.keys(), after);
        for (int row = 0; row < model.count(); ++row)
            QCOMPARE(model.value(row, "title").toString(), QStringLiteral("new ") + after[row]);
    }

    // The same rows change nothing a view could notice; a changed value is
    // one dataChanged for its row and role.
    void onlyChangedValuesAreSignalled() {
        KeyedListModel model({"id", "title", "subtitle"});
        model.setRows({{"a", "A", "1"}, {"b", "B", "2"}});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy layout(&model, &QAbstractItemModel::rowsInserted);
        model.setRows({{"a", "A", "1"}, {"b", "B", "2"}});
        QCOMPARE(changed.size() + layout.size(), 0);

        model.setRows({{"a", "A", "1"}, {"b", "B", "3"}});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        // Roles follow the order of the names given to the constructor, from Qt::UserRole on: id
        // is +0, title +1 and subtitle +2. The unchanged title must not be listed.
        QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{Qt::UserRole + 2});
        QCOMPARE(model.indexOf("b"), 1);
        QCOMPARE(model.indexOf("z"), -1);
    }

    // Every row gets its own key, whatever the ids: a repeated or missing id
    // is told apart by its occurrence, never taking a key an id holds.
    void repeatedAndMissingIdsGetKeysOfTheirOwn_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("unique ids") << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("a repeated id")
            << QStringList{"a", "b", "a", "a"} << QStringList{"a", "b", "a#2", "a#3"};
        // A missing id has no plain form to use first, so its numbering starts at #1, whereas the
        // first "a" stays "a".
        QTest::newRow("missing ids") << QStringList{"", "a", ""} << QStringList{"#1", "a", "#2"};
        // The second "a" would be a#2, but a later row has that as its id, so it takes a#3. All
        // ids have to be known before such keys are handed out.
        QTest::newRow("an id that looks like a key")
            << QStringList{"a", "a", "a#2"} << QStringList{"a", "a#3", "a#2"};
    }
    void repeatedAndMissingIdsGetKeysOfTheirOwn() {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, keys);
        KeyedListModel model({"id", "title"});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<QVariantList> rows;
        for (const QString& id : ids) rows.append({id, QStringLiteral("t") + id});
        model.setRows(rows);
        // The made-up key appears only as the key and under `rowKey`; the `id` role keeps the id
        // as given, even when it is empty or repeated.
        for (int row = 0; row < keys.size(); ++row) {
            QCOMPARE(model.keyAt(row), keys[row]);
            QCOMPARE(model.value(row, "rowKey").toString(), keys[row]);
            QCOMPARE(model.indexOf(keys[row]), row);
            QCOMPARE(model.value(row, "id").toString(), ids[row]);
        }
        // A reload of the same rows merges them in place.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Keys must come out the same for the same rows, or the reload would remove rows and
        // insert them again.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setRows(rows);
        QCOMPARE(reset.size() + removed.size(), 0);
    }

    // Ten thousand rows with one change merge quickly and in place.
    void largeListsMergeInPlace() {
        KeyedListModel model({"id", "title"});
        QList<QVariantList> rows;
        for (int i = 0; i < 10000; ++i) rows.append({QString::number(i), QStringLiteral("row")});
        model.setRows(rows);
        // Changed before the removal, which shifts this row from 5000 to 4999, where it is checked
        // below.
        rows[5000][1] = QStringLiteral("changed");
        rows.removeAt(100);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QElapsedTimer timer;
        timer.start();
        model.setRows(rows);
        // The limit is in milliseconds of elapsed time and includes handling the signals; the
        // measured time is the failure message.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.count(), 9999);
        QCOMPARE(model.value(4999, "title").toString(), QStringLiteral("changed"));
    }
};

AGENT_TEST_MAIN(KeyedListModelTest, Core)
#include "keyed_list_model_test.moc"
