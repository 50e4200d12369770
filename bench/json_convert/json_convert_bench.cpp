// Cost of turning a 10,000-order list into entities, beside the cost of
// merely parsing the same bytes, so the conversion overhead shows as a ratio.
#include <benchmark/benchmark.h>

#include <string>

#include "entity/secret_respond_entity.h"
#include "entity/upload_respond_entity.h"
#include "json/entity_json.h"
#include "json/json.h"

namespace {

using agent::field;
using agent::Json;

// An order of realistic shape: about twenty scalar fields, two nested
// records and a list of three. The nested records are registered entities,
// as they must be for conversion to build them.
struct BenchOrderEntity {
    AGENT_ENTITY(BenchOrderEntity);

    QString id;
    QString orderNumber;
    QString orderDate;
    QString userName;
    QString userId;
    QString patientName;
    QString patientId;
    QString hospitalName;
    QString hospitalArea;
    QString departmentName;
    QString doctorName;
    QString disease;
    QString description;
    QString feeText;
    QString price;
    qint64 fee = 0;
    qint64 discount = 0;
    qint64 step = 0;
    qint64 state = 0;
    bool adult = false;
    qint64 remaining = 0;
    std::optional<agent::UploadRespondEntity> cover;
    std::optional<agent::SecretRespondEntity> receipt;
    QList<agent::UploadRespondEntity> pictures;

    static constexpr auto fields = std::tuple{
        field("id", &BenchOrderEntity::id),
        field("orderNumber", &BenchOrderEntity::orderNumber),
        field("orderDate", &BenchOrderEntity::orderDate),
        field("userName", &BenchOrderEntity::userName),
        field("userId", &BenchOrderEntity::userId),
        field("patientName", &BenchOrderEntity::patientName),
        field("patientId", &BenchOrderEntity::patientId),
        field("hospitalName", &BenchOrderEntity::hospitalName),
        field("hospitalArea", &BenchOrderEntity::hospitalArea),
        field("departmentName", &BenchOrderEntity::departmentName),
        field("doctorName", &BenchOrderEntity::doctorName),
        field("disease", &BenchOrderEntity::disease),
        field("description", &BenchOrderEntity::description),
        field("feeText", &BenchOrderEntity::feeText),
        field("price", &BenchOrderEntity::price),
        field("fee", &BenchOrderEntity::fee),
        field("discount", &BenchOrderEntity::discount),
        field("step", &BenchOrderEntity::step),
        field("state", &BenchOrderEntity::state),
        field("adult", &BenchOrderEntity::adult),
        field("remaining", &BenchOrderEntity::remaining),
        field("cover", &BenchOrderEntity::cover),
        field("receipt", &BenchOrderEntity::receipt),
        field("pictures", &BenchOrderEntity::pictures),
    };
};

constexpr int kOrders = 10'000;

// convertList builds elements through the registry, which knows only the
// product's entities; the order here reads each element with its own reader
// instead, which is what the registry's entry would call.
QList<BenchOrderEntity> readOrders(const Json& list) {
    QList<BenchOrderEntity> orders;
    orders.reserve(static_cast<qsizetype>(list.size()));
    for (const Json& element : list) {
        orders.append(BenchOrderEntity::fromJson(element));
    }
    return orders;
}

Json picture(int order, int index) {
    const std::string name =
        "upload/" + std::to_string(order) + "_" + std::to_string(index) + ".png";
    return Json{{"eTag", "\"5d41402abc4b2a76b9719d911017c592-" + std::to_string(index) + "\""},
                {"fileName", name},
                {"success", true}};
}

// The bytes of the list, as the back end would send them: some numbers
// arrive as texts, as the forgiving reader allows.
const std::string& orderListText() {
    static const std::string text = [] {
        Json list = Json::array();
        for (int i = 0; i < kOrders; ++i) {
            const std::string n = std::to_string(i);
            list.push_back(Json{
                {"id", "6630b1c2e4b0" + n},
                {"orderNumber", "AO2024050100" + n},
                {"orderDate", "2024-05-01 08:30:00"},
                {"userName", "用户" + n},
                {"userId", "u-" + n},
                {"patientName", "张三"},
                {"patientId", "p-" + n},
                {"hospitalName", "北京协和医院"},
                {"hospitalArea", "东单院区"},
                {"departmentName", "心内科"},
                {"doctorName", "李医生"},
                {"disease", "高血压"},
                {"description",
                 "患者近两周血压控制不佳，夜间头痛，希望尽快安排专家号并代取检查报告。"},
                {"feeText", "199.98"},
                {"price", "￥199.98"},
                {"fee", 19998},
                {"discount", 100},
                {"step", i % 7},
                {"state", std::to_string(i % 3)},
                {"adult", i % 2 == 0},
                {"remaining", "12"},
                {"cover", picture(i, 0)},
                {"receipt",
                 {{"data", "q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJ"},
                  {"signature", "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"},
                  {"signWrap", "60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752"},
                  {"timestamp", 1714523400000 + i}}},
                {"pictures", {picture(i, 1), picture(i, 2), picture(i, 3)}},
            });
        }
        return agent::dumpJson(list);
    }();
    return text;
}

void setCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kOrders);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(orderListText().size()));
}

// (b) The floor: nlohmann's own parse of the same bytes into the same
// ordered value type.
void BM_PlainParse(benchmark::State& state) {
    const std::string& text = orderListText();
    for (auto _ : state) {
        Json value = Json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    setCounters(state);
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

// The console's parse: the same parser with the nesting limit.
void BM_ParseJson(benchmark::State& state) {
    const std::string& text = orderListText();
    for (auto _ : state) {
        Json value = agent::parseJson(text);
        benchmark::DoNotOptimize(value);
    }
    setCounters(state);
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

// Conversion alone, from an already parsed value.
void BM_ConvertParsed(benchmark::State& state) {
    const Json value = agent::parseJson(orderListText());
    for (auto _ : state) {
        QList<BenchOrderEntity> orders = readOrders(value);
        benchmark::DoNotOptimize(orders);
    }
    setCounters(state);
}
BENCHMARK(BM_ConvertParsed)->Unit(benchmark::kMillisecond);

// (a) What a list page pays: bytes to entities.
void BM_ParseAndConvert(benchmark::State& state) {
    const std::string& text = orderListText();
    for (auto _ : state) {
        QList<BenchOrderEntity> orders = readOrders(agent::parseJson(text));
        benchmark::DoNotOptimize(orders);
    }
    setCounters(state);
}
BENCHMARK(BM_ParseAndConvert)->Unit(benchmark::kMillisecond);

// Writing the entities back, for bodies built from entities.
void BM_ToJson(benchmark::State& state) {
    const QList<BenchOrderEntity> orders = readOrders(agent::parseJson(orderListText()));
    for (auto _ : state) {
        Json list = Json::array();
        for (const BenchOrderEntity& order : orders) {
            list.push_back(order.toJson());
        }
        benchmark::DoNotOptimize(list);
    }
    setCounters(state);
}
BENCHMARK(BM_ToJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
