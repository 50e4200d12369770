// The table of a list page with ten thousand rows, in the steps a user waits
// for after a key press:
//
//   BM_Search       one more letter in the search box, as the frame pays
//                   for it: the setter hands the search to a worker
//   BM_SearchShown  the same until the rows of the search are shown: the
//                   worker's pass over the rows' texts and the one step
//                   that applies its verdicts
//   BM_Filter       a filter chosen, until its rows are shown
//   BM_FirstSearch  the first letter after the rows came, as the frame pays
//                   for it: the copy of what each row can be found by
//   BM_SortByName   sort by a Chinese name (pinyin order)
//   BM_SortByFee    sort by a fee text (numbers by their amounts)
//   BM_ExportCsv    every row as the CSV file's bytes
//
// Rows are shaped like the goods page's: a name, a fee subtitle, a badge,
// and a search text of every field made when the rows are made.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "page/keyed_list_model.h"
#include "page/list_table.h"
#include "page/row_search_text.h"

using namespace agent;

namespace {

constexpr int kRows = 10000;

struct Table {
    KeyedListModel rows{{"id", "title", "subtitle", "badgeText", "searchText"}};
    ListTable table{&rows};
    Table() {
        const QStringList names = {QStringLiteral("陪诊服务"), QStringLiteral("代办挂号"),
                                   QStringLiteral("报告代取"), QStringLiteral("送药上门"),
                                   QStringLiteral("住院陪护")};
        QList<QVariantList> list;
        list.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            const QString title = names[i % names.size()] + QString::number(i * 7919 % kRows);
            const QString subtitle = QStringLiteral("单价：￥%1.%2")
                                         .arg(i * 31 % 5000)
                                         .arg(i % 100, 2, 10, QLatin1Char('0'));
            const QString badge = i % 3 ? QStringLiteral("代办服务") : QStringLiteral("加号服务");
            list.append({QString::number(i), title, subtitle, badge,
                         rowSearchValue(
                             {title, subtitle, badge},
                             {{QStringLiteral("订单编号:"), QStringLiteral("AG2024%1").arg(i)}})});
        }
        made = list;
        rows.setRows(std::move(list));
        table.setColumns({{"title", QStringLiteral("名称"), true},
                          {"subtitle", QStringLiteral("单价"), true},
                          {"badgeText", QStringLiteral("类型")}});
        table.setFilters({{"badgeText", QStringLiteral("类型")}});
    }
    QList<QVariantList> made;
    void waitForRows() {
        while (table.searchPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

void BM_Search(benchmark::State& state) {
    Table t;
    bool longer = false;
    for (auto _ : state) {
        t.table.setSearchText(longer ? QStringLiteral("陪诊服务1") : QStringLiteral("陪诊服务"));
        longer = !longer;
        benchmark::DoNotOptimize(t.table.rowCount());
    }
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_SearchShown(benchmark::State& state) {
    Table t;
    bool longer = false;
    for (auto _ : state) {
        t.table.setSearchText(longer ? QStringLiteral("陪诊服务1") : QStringLiteral("陪诊服务"));
        t.waitForRows();
        longer = !longer;
        benchmark::DoNotOptimize(t.table.rowCount());
    }
}
BENCHMARK(BM_SearchShown)->Unit(benchmark::kMillisecond);

void BM_FirstSearch(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        state.PauseTiming();
        t.table.setSearchText({});
        t.rows.setRows({});
        t.rows.setRows(t.made);
        state.ResumeTiming();
        t.table.setSearchText(QStringLiteral("陪诊服务"));
        state.PauseTiming();
        t.waitForRows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
    Table t;
    bool chosen = false;
    for (auto _ : state) {
        t.table.setFilterChoice(0, chosen ? 0 : 1);
        t.waitForRows();
        chosen = !chosen;
        benchmark::DoNotOptimize(t.table.rowCount());
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        t.table.setSortChoice(1);
        benchmark::DoNotOptimize(t.table.rowCount());
        state.PauseTiming();
        t.table.setSortChoice(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_SortByFee(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        t.table.setSortChoice(2);
        benchmark::DoNotOptimize(t.table.rowCount());
        state.PauseTiming();
        t.table.setSortChoice(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortByFee)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
    Table t;
    for (auto _ : state) benchmark::DoNotOptimize(t.table.csv());
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
