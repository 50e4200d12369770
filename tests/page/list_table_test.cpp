// The list pages' table over their keyed rows: search by visible text, the
// row count, sorting by a column (Chinese names, fees), the search and sort
// remembered per page, copying a row, and the CSV export with its byte-order
// mark, header, quoting and neutralised formulas.
#include "page/list_table.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "page/csv_text.h"
#include "page/keyed_list_model.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Rows as a page fills them: key, name, fee text, a colour nobody reads.
QList<QVariantList> sampleRows() {
    return {
        {"g-1", QStringLiteral("陪诊服务"), QStringLiteral("单价：￥120.00"), "#FF0000"},
        {"g-2", QStringLiteral("代办挂号"), QStringLiteral("单价：￥9.50"), "#00FF00"},
        {"g-3", QStringLiteral("报告代取"), QStringLiteral("单价：￥30.00"), "#0000FF"},
        {"g-4", QStringLiteral("Ab 加急 陪诊"), QStringLiteral("单价：￥1000.00"), "#000000"},
    };
}

QStringList shownKeys(const ListTable& table) {
    QStringList keys;
    for (int row = 0; row < table.rowCount(); ++row)
        keys.append(table.index(row, 0).data(Qt::UserRole).toString());
    return keys;
}

struct Fixture {
    KeyedListModel rows{{"id", "title", "subtitle", "badgeColor"}};
    ListTable table{&rows};
    Fixture(bool withColumns = true) {
        if (withColumns)
            table.setColumns({{"title", QStringLiteral("名称"), true},
                              {"subtitle", QStringLiteral("单价"), true}});
        rows.setRows(sampleRows());
    }
};

}  // namespace

class ListTableTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ListTable::forgetAll(); }

    void searchFiltersByVisibleText_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("countText");
        QTest::newRow("nothing typed")
            << "" << QStringList{"g-1", "g-2", "g-3", "g-4"} << QStringLiteral("共 4 行");
        QTest::newRow("a name") << QStringLiteral("陪诊") << QStringList{"g-1", "g-4"}
                                << QStringLiteral("显示 2 行，共 4 行");
        QTest::newRow("a fee in the subtitle")
            << QStringLiteral("9.50") << QStringList{"g-2"} << QStringLiteral("显示 1 行，共 4 行");
        QTest::newRow("case ignored")
            << "aB" << QStringList{"g-4"} << QStringLiteral("显示 1 行，共 4 行");
        QTest::newRow("every word must appear") << QStringLiteral("陪诊 加急") << QStringList{"g-4"}
                                                << QStringLiteral("显示 1 行，共 4 行");
        QTest::newRow("the key is not visible")
            << "g-1" << QStringList{} << QStringLiteral("显示 0 行，共 4 行");
        QTest::newRow("a colour is not visible")
            << "#FF" << QStringList{} << QStringLiteral("显示 0 行，共 4 行");
    }
    void searchFiltersByVisibleText() {
        QFETCH(QString, search);
        QFETCH(QStringList, keys);
        QFETCH(QString, countText);
        for (bool named : {true, false}) {  // named columns, and the ones derived from the rows
            Fixture f(named);
            f.table.setSearchText(search);
            QCOMPARE(shownKeys(f.table), keys);
            QCOMPARE(f.table.countText(), countText);
        }
    }

    // A reload merges new rows by key; the filter holds for them as they come.
    void theFilterFollowsAReload() {
        Fixture f;
        f.table.setSearchText(QStringLiteral("陪诊"));
        QSignalSpy counts(&f.table, &ListTable::countsChanged);
        QList<QVariantList> next = sampleRows();
        next[1][1] = QStringLiteral("陪诊挂号");
        next.append({"g-5", QStringLiteral("夜间陪诊"), QStringLiteral("单价：￥50.00"), "#000"});
        f.rows.setRows(next);
        QCOMPARE(shownKeys(f.table), (QStringList{"g-1", "g-2", "g-4", "g-5"}));
        QCOMPARE(f.table.countText(), QStringLiteral("显示 4 行，共 5 行"));
        QVERIFY(counts.count() > 0);
    }

    void sortsByAColumn_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("as sent") << 0 << false << QStringList{"g-1", "g-2", "g-3", "g-4"};
        // Chinese by pinyin: 报 (bao), 代 (dai), 陪 (pei); the Chinese
        // collation puts Latin letters after Han.
        QTest::newRow("name") << 1 << false << QStringList{"g-3", "g-2", "g-1", "g-4"};
        // Fees by their amounts, not their digits: 9.50 before 30 before 120.
        QTest::newRow("fee") << 2 << false << QStringList{"g-2", "g-3", "g-1", "g-4"};
        QTest::newRow("fee, descending") << 2 << true << QStringList{"g-4", "g-1", "g-3", "g-2"};
    }
    void sortsByAColumn() {
        QFETCH(int, choice);
        QFETCH(bool, descending);
        QFETCH(QStringList, keys);
        Fixture f;
        QCOMPARE(f.table.sortLabels(), (QStringList{"默认顺序", "名称", "单价"}));
        f.table.setSortChoice(choice);
        f.table.setSortDescending(descending);
        QCOMPARE(shownKeys(f.table), keys);
        // Back to the order sent.
        f.table.setSortChoice(0);
        QCOMPARE(shownKeys(f.table), (QStringList{"g-1", "g-2", "g-3", "g-4"}));
    }

    // A page made again (a tab shown anew) starts with its search and sort;
    // another page does not.
    void searchAndSortAreRememberedPerPage() {
        {
            Fixture f;
            f.table.setMemoryKey("goods/1");
            f.table.setSearchText(QStringLiteral("单价"));
            f.table.setSortChoice(2);
            f.table.setSortDescending(true);
        }
        Fixture again;
        again.table.setMemoryKey("goods/1");
        QCOMPARE(again.table.searchText(), QStringLiteral("单价"));
        QCOMPARE(again.table.sortChoice(), 2);
        QCOMPARE(shownKeys(again.table), (QStringList{"g-4", "g-1", "g-3", "g-2"}));
        Fixture other;
        other.table.setMemoryKey("goods/2");
        QCOMPARE(other.table.searchText(), QString());
        QCOMPARE(other.table.sortChoice(), 0);
    }

    void copiesARowsVisibleText() {
        Fixture f;
        f.table.setSortChoice(2);
        f.table.copyRow(0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("代办挂号\t单价：￥9.50"));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已复制"));
    }

    void csvCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << QStringLiteral("陪诊") << QStringLiteral("陪诊");
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "one\ntwo"
                                    << "\"one\ntwo\"";
        QTest::newRow("carriage return") << "one\r\ntwo"
                                         << "\"one\r\ntwo\"";
        QTest::newRow("formula =") << "=1+1"
                                   << "'=1+1";
        QTest::newRow("formula +") << "+86 123"
                                   << "'+86 123";
        QTest::newRow("formula -") << "-2"
                                   << "'-2";
        QTest::newRow("formula @") << "@SUM(A1)"
                                   << "'@SUM(A1)";
        QTest::newRow("formula with a comma") << "=HYPERLINK(\"x\",1)"
                                              << "\"'=HYPERLINK(\"\"x\"\",1)\"";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvCells() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(csvCell(text), cell);
    }

    // The rows shown, in their shown order, under the header; UTF-8 with a
    // byte-order mark and CRLF line ends.
    void exportsTheShownRowsAsCsv() {
        Fixture f;
        QList<QVariantList> rows = sampleRows();
        rows[0][1] = QStringLiteral("陪诊, \"特需\"\n夜间");
        f.rows.setRows(rows);
        f.table.setSearchText(QStringLiteral("陪诊"));
        f.table.setSortChoice(2);
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                    QStringLiteral(
                                        "名称,单价\r\n"
                                        "\"陪诊, \"\"特需\"\"\n夜间\",单价：￥120.00\r\n"
                                        "Ab 加急 陪诊,单价：￥1000.00\r\n")
                                        .toUtf8();
        QCOMPARE(f.table.csv(), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("服务.csv"));
        QVERIFY(f.table.exportTo(QUrl::fromLocalFile(path)));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected);
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已导出 2 行到 ") + path);
    }

    // A write that fails says so and never claims the file was saved.
    void aFailedExportSaysSo() {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no-such-folder/服务.csv"));
        QVERIFY(!f.table.exportTo(QUrl::fromLocalFile(path)));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("导出失败：无法写入 ") + path);
    }

    // The folder offered is one that exists: the documents folder, else the
    // home folder (a fresh account has no documents folder yet), and the
    // first export there works.
    void exportOffersAFolderThatExists_data() {
        QTest::addColumn<bool>("documentsExist");
        QTest::newRow("no documents folder") << false;
        QTest::newRow("a documents folder") << true;
    }
    void exportOffersAFolderThatExists() {
        QFETCH(bool, documentsExist);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(home.path()));
        if (documentsExist) QVERIFY(QDir().mkpath(documents));
        const QString folder = documentsExist ? documents : home.path();

        Fixture f;
        QCOMPARE(f.table.exportFolder().toLocalFile(), folder);
        const QString suggested = f.table.suggestedExportPath(QStringLiteral("服务管理"));
        QCOMPARE(suggested, folder + QStringLiteral("/服务管理.csv"));
        QVERIFY(f.table.exportToPath(suggested));
        QCOMPARE(QFileInfo(suggested).size(), f.table.csv().size());
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已导出 4 行到 ") + suggested);
    }

    // A typed path: absolute as it stands, "~/" at home, a bare name in the
    // folder offered; ".csv" added to a name without a suffix.
    void typedExportPaths_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");  // "HOME" and "FOLDER" stand for those folders
        QTest::newRow("absolute") << "/srv/exports/orders.csv"
                                  << "/srv/exports/orders.csv";
        QTest::newRow("absolute without suffix") << "/srv/exports/orders"
                                                 << "/srv/exports/orders.csv";
        QTest::newRow("blanks around") << "  /srv/a.csv "
                                       << "/srv/a.csv";
        QTest::newRow("home") << "~/orders.csv"
                              << "HOME/orders.csv";
        QTest::newRow("a bare name") << "订单"
                                     << "FOLDER/订单.csv";
        QTest::newRow("relative") << "week/orders.txt"
                                  << "FOLDER/week/orders.txt";
        QTest::newRow("a folder gets no suffix") << "/srv/exports/"
                                                 << "/srv/exports";
        QTest::newRow("nothing") << "  "
                                 << "";
    }
    void typedExportPaths() {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        Fixture f;
        path.replace(QStringLiteral("HOME"), QDir::homePath());
        path.replace(QStringLiteral("FOLDER"), f.table.exportFolder().toLocalFile());
        QCOMPARE(f.table.exportPathOf(typed), path);
    }

    // Typed absolute paths are written where they say, not inside the
    // folder offered; an empty one writes nothing.
    void exportToATypedAbsolutePath() {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list"));
        QVERIFY(f.table.exportToPath(path));
        QCOMPARE(QFileInfo(path + QStringLiteral(".csv")).size(), f.table.csv().size());
        QVERIFY(!f.table.exportToPath(QStringLiteral(" ")));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("请输入保存位置"));
    }

    // Export columns, where set, are what a file holds; the visible ones
    // stay what the search looks in.
    void exportColumnsDecideTheFile() {
        Fixture f;
        f.table.setExportColumns(
            {{"subtitle", QStringLiteral("单价")}, {"id", QStringLiteral("编号")}});
        f.table.setSearchText(QStringLiteral("挂号"));
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                    QStringLiteral("单价,编号\r\n单价：￥9.50,g-2\r\n").toUtf8();
        QCOMPARE(f.table.csv(), expected);
    }

    void reloadAsksThePage() {
        Fixture f;
        QSignalSpy asked(&f.table, &ListTable::reloadRequested);
        f.table.reload();
        QCOMPARE(asked.count(), 1);
    }
};

AGENT_TEST_MAIN(ListTableTest, Gui)
#include "list_table_test.moc"
