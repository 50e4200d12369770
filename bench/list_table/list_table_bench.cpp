// The table of a list page with ten thousand rows, in the steps a user waits
// for after a key press:
//
//   BM_Search       one more letter in the search box: every row tested
//   BM_SortByName   sort by a Chinese name (pinyin order)
//   BM_SortByFee    sort by a fee text (numbers by their amounts)
//   BM_ExportCsv    every row as the CSV file's bytes
//
// Rows are shaped like the goods page's: a name, a fee subtitle, a badge.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "page/keyed_list_model.h"
#include "page/list_table.h"

using namespace agent;

namespace {

constexpr int kRows = 10000;

struct Table {
    KeyedListModel rows{{"id", "title", "subtitle", "badgeText"}};
    ListTable table{&rows};
    Table() {
        const QStringList names = {QStringLiteral("陪诊服务"), QStringLiteral("代办挂号"),
                                   QStringLiteral("报告代取"), QStringLiteral("送药上门"),
                                   QStringLiteral("住院陪护")};
        QList<QVariantList> list;
        list.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            list.append({QString::number(i),
                         names[i % names.size()] + QString::number(i * 7919 % kRows),
                         QStringLiteral("单价：￥%1.%2")
                             .arg(i * 31 % 5000)
                             .arg(i % 100, 2, 10, QLatin1Char('0')),
                         QStringLiteral("代办服务")});
        rows.setRows(std::move(list));
        table.setColumns({{"title", QStringLiteral("名称"), true},
                          {"subtitle", QStringLiteral("单价"), true},
                          {"badgeText", QStringLiteral("类型")}});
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
