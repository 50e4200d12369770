// The cost of reading a 10 MB secured result (the request log of a busy
// range) through decodeDecryptRespond and validateSign, beside the raw work
// on the same bytes: SHA-256 of the ciphertext, AES-GCM decryption, SHA-256
// of the plaintext (called straight through the library's C functions), and
// with the JSON parse every reading needs.
//
// The overhead of the console's own code is the ratio of
// BM_DecodeDecryptRespond to BM_RawCryptoAndParse.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <string>

#include "agent_security/agent_security_bindings.h"
#include "entity/secret_respond_entity.h"
#include "global_config.h"
#include "logging.h"
#include "network/http_decoder.h"
#include "network/secret_validation.h"
#include "route_config.h"

using namespace agent;

namespace {

// 10 << 20 is 10 × 1,048,576 = 10,485,760 bytes. It is a lower bound for the plaintext, since the
// fixture adds whole records until the text has reached it.
constexpr std::size_t kPayloadBytes = 10u << 20;

// One set of inputs for all four benchmarks. The raw ones use key, data and tail directly, and the
// other two get the same bytes packed as a response or an envelope, so the times differ by the
// work done and not by the data.
struct Fixture {
    std::string key;
    std::string plaintext;
    std::string data;
    qint64 timestamp = 0;
    std::string tail;  // "-" + timestamp + suffix
    HttpResponse response;
    SecretRespondEntity envelope;
};

std::string entry(std::size_t index) {
    Json json = {
        {"status", 200},
        {"requestUrl", "/manager/hospital/" + std::to_string(index)},
        {"requestMethod", "POST"},
        {"requestIp", "10.0.0." + std::to_string(index % 250)},
        {"requestPort", 40000 + index % 20000},
        {"serverPort", 8443},
        {"requestTime", "2024-03-05 10:15:30"},
        {"respondTime", "2024-03-05 10:15:31"},
        {"requestContent", R"({"name":"第一人民医院","address":"北京市东城区","level":"三甲"})"},
        {"respondContent", std::string(600, 'x')}};
    return dumpJson(json);
}

// The C function takes NUL-terminated text, so the hash covers the bytes up to the first NUL. The
// returned text is copied into the std::string here.
std::string sha256(const std::string& text) {
    return AgentSecurityBindings::shared().hashSha256()(text.c_str());
}

// Built on the first call and shared afterwards. Each benchmark calls this before its timing loop,
// so encrypting and signing the payload is not measured.
const Fixture& fixture() {
    static const Fixture made = [] {
        Fixture f;
        QByteArray keyBytes(32, '\0');
        // The bytes run 3, 10, 17 and so on up to 31 × 7 + 3 = 220. As Base64 they become a text
        // of 44 characters without a NUL, which can be passed as a C string.
        for (int i = 0; i < keyBytes.size(); ++i) keyBytes[i] = static_cast<char>(i * 7 + 3);
        f.key = keyBytes.toBase64().toStdString();

        f.plaintext = "[";
        // The size is tested before a record is added, so the text overshoots the bound by less
        // than one record and its comma. The comma goes before every record but the first, which
        // keeps the array valid JSON.
        for (std::size_t i = 0; f.plaintext.size() < kPayloadBytes; ++i) {
            if (i > 0) f.plaintext += ',';
            f.plaintext += entry(i);
        }
        f.plaintext += ']';

        auto& library = AgentSecurityBindings::shared();
        f.data = library.aesEncrypt()(f.plaintext.c_str(), f.key.c_str());
        f.timestamp = QDateTime::currentMSecsSinceEpoch();
        // Both signatures end in this tail, and the envelope carries the same timestamp as a
        // number. The two must agree: a fresh clock reading for either one would leave the
        // signatures not matching the timestamp sent with them.
        f.tail = "-" + std::to_string(f.timestamp) + GlobalConfig::signatureSuffix().toStdString();

        // signature covers the plaintext and signWrap the encrypted text, each followed by the
        // tail. The raw benchmarks compute the same two hashes.
        Json result = {{"data", f.data},
                       {"signature", sha256(f.plaintext + f.tail)},
                       {"signWrap", sha256(f.data + f.tail)},
                       {"timestamp", f.timestamp}};
        f.response.status = 200;
        f.response.body.kind = HttpBody::Kind::Json;
        f.response.body.json = Json{{"code", 200},
                                    {"message", "success"},
                                    {"success", true},
                                    {"timestamp", f.timestamp},
                                    {"result", result}};
        // Made from the same result object that sits inside the response, so BM_ValidateSign
        // starts one layer further in, with the envelope already read.
        f.envelope = SecretRespondEntity::fromJson(result);
        // The raw benchmarks hand f.key to the library themselves. The calls to validateSign and
        // decodeDecryptRespond pass no key, so it is stored here before either of them runs.
        RouteConfig::storeShareKey(QString::fromStdString(f.key));
        return f;
    }();
    return made;
}

// The baseline without JSON: hash the encrypted text, decrypt it, hash the plaintext.
void BM_RawCrypto(benchmark::State& state) {
    const Fixture& f = fixture();
    auto& library = AgentSecurityBindings::shared();
    for (auto _ : state) {
        const std::string wrap = sha256(f.data + f.tail);
        const std::string plain = library.aesDecrypt()(f.data.c_str(), f.key.c_str());
        const std::string signature = sha256(plain + f.tail);
        // Nothing reads the hashes, so this keeps the compiler from treating them as unused work.
        benchmark::DoNotOptimize(wrap);
        benchmark::DoNotOptimize(signature);
    }
    // The rate counts the bytes of the encrypted text, not of the plaintext. All four benchmarks
    // use this measure, so their throughputs compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.data.size()));
}

// Repeats the steps of BM_RawCrypto and adds the parse, so the difference between the two is the
// cost of the JSON tree. The tree is destroyed at the end of each iteration, and freeing it is
// timed as well.
void BM_RawCryptoAndParse(benchmark::State& state) {
    const Fixture& f = fixture();
    auto& library = AgentSecurityBindings::shared();
    for (auto _ : state) {
        const std::string wrap = sha256(f.data + f.tail);
        const std::string plain = library.aesDecrypt()(f.data.c_str(), f.key.c_str());
        const std::string signature = sha256(plain + f.tail);
        Json value = parseJson(plain);
        benchmark::DoNotOptimize(wrap);
        benchmark::DoNotOptimize(signature);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.data.size()));
}

void BM_ValidateSign(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        agent::LazyJson payload = validateSign(f.envelope, ResultKind::List);
        // SkipWithError does not leave the loop body. The rest of this iteration still runs, then
        // the loop ends and the benchmark is reported as an error instead of a time.
        if (!payload) state.SkipWithError("the envelope did not verify");
        benchmark::DoNotOptimize(payload);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.data.size()));
}

// Starts from the whole HTTP response, so it also pays for getting from the body to the envelope.
// The response is const and serves every iteration unchanged.
void BM_DecodeDecryptRespond(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        Resp resp = HttpDecoder::decodeDecryptRespond(f.response, ResultKind::List);
        if (!resp.result) state.SkipWithError("the result did not decode");
        benchmark::DoNotOptimize(resp);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.data.size()));
}

BENCHMARK(BM_RawCrypto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCryptoAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateSign)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDecryptRespond)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the application object and the logging exist
// before a benchmark first builds the fixture.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    installLogging();
    // Initialize takes the flags it knows out of argv, so the check after it sees only what is
    // left. A mistyped flag therefore ends the program with 1 before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
