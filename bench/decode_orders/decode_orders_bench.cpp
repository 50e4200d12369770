// decode_orders_bench [orders] [runs]
//
// A secured answer holding a list of ten thousand agency orders (about
// 20 MB of JSON) goes from the bytes of its body to entities the way the
// console takes it: the body is parsed, the envelope's signatures are
// checked, its data decrypted, and the payload read into complete records.
// The floor it is compared with is simdjson parsing the payload alone.
// Each figure is the median of several runs.
#include <simdjson.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "agent_security/agent_security.h"
#include "entity/agent_order_respond_v2_entity.h"
#include "entity/secret_respond_entity.h"
#include "json/json_convert.h"
#include "network/http_decoder.h"
#include "network/http_response.h"
#include "network/secret_hash.h"
#include "network/secret_validation.h"
#include "order_samples.h"
#include "page/complete_entity.h"
#include "security/aes_gcm_crypt.h"

using agent::Json;

namespace {

using Clock = std::chrono::steady_clock;

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Orders at every step, with a long remark so that each is about 2 KB, as
// real orders with their document addresses are.
std::string payloadText(int orders) {
    Json list = Json::array();
    for (int i = 0; i < orders; ++i) {
        Json order = order_samples::agentOrder("order-" + std::to_string(i), 1 + i % 7, i % 5);
        order["remark"] = std::string(600, "abcdefghij"[i % 10]);
        list.push_back(std::move(order));
    }
    return agent::dumpJson(list);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("console.*.debug=false"));
    const int orders = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    // A shared key as the key agreement makes it: Base64 of 32 bytes.
    const QString key = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());
    const qint64 timestamp = 1714521600000;

    const std::string payload = payloadText(orders);
    const QString plaintext = QString::fromStdString(payload);
    const agent::AesGcmCrypt crypt(key);
    const QString data = crypt.encryptString(plaintext);
    if (data.isEmpty()) {
        std::fprintf(stderr, "the security library could not encrypt\n");
        return 1;
    }
    Json result = Json::object();
    result["data"] = agent::toStdString(data);
    // Signed as the back end signs, with the configured signature suffix.
    result["signature"] = agent::secretHash(plaintext.toUtf8(), timestamp).toStdString();
    result["signWrap"] = agent::secretHash(data.toLatin1(), timestamp).toStdString();
    result["timestamp"] = timestamp;
    Json envelope = Json::object();
    envelope["code"] = 200;
    envelope["success"] = true;
    envelope["message"] = "成功";
    envelope["result"] = result;
    envelope["timestamp"] = timestamp;
    // As QNetworkReply::readAll hands it over: the buffer it reads into
    // keeps room past the body's end (at least one read chunk).
    const std::string bodyText = agent::dumpJson(envelope);
    QByteArray body;
    body.reserve(qsizetype(bodyText.size()) + 16 * 1024);
    body.append(bodyText.data(), qsizetype(bodyText.size()));

    // The path in its stages, so that the figures say where the time goes.
    std::optional<agent::HttpBody> parsed;
    std::optional<agent::SealedFields> secret;
    agent::LazyJson value;
    qsizetype read = 0;
    const auto parseBody = [&] { parsed = agent::parseHttpBody(body, true); };
    const auto readEnvelope = [&] {
        // As the decoder reads a fast-parsed body: the result in place.
        agent::JsonView result;
        parsed->json.view().forEachMember([&](std::string_view key, agent::JsonView value) {
            if (key == "result") result = value;
        });
        secret = agent::sealedFieldsOf(agent::LazyJson(parsed->json.document(), result));
    };
    const auto openEnvelope = [&] {
        value = agent::validateSign(*secret, agent::ResultKind::List, [&](const QByteArray& bytes) {
            return crypt.decryptUtf8(bytes);
        });
    };
    const auto readEntities = [&] {
        read = agent::readCompleteList<agent::AgentOrderRespondV2Entity>(value).size();
    };
    const auto decode = [&] {
        parseBody();
        readEnvelope();
        openEnvelope();
        readEntities();
    };
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(payload);
    std::size_t floorCount = 0;
    const auto floor = [&] {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) == simdjson::SUCCESS)
            floorCount = simdjson::dom::array(root).size();
    };

    decode();
    floor();
    if (read != orders || floorCount != static_cast<std::size_t>(orders)) {
        std::fprintf(stderr, "read %lld of %d orders\n", static_cast<long long>(read), orders);
        return 1;
    }
    const double floorMs = medianMs(runs, floor);
    const double decodeMs = medianMs(runs, decode);
    std::printf("decode: %d orders, payload %.1f MB, body %.1f MB\n", orders,
                double(payload.size()) / 1e6, double(body.size()) / 1e6);
    std::printf("decode: simdjson parse alone      %8.1f ms\n", floorMs);
    std::printf("decode: body bytes to entities    %8.1f ms\n", decodeMs);
    std::printf("decode: ratio %.2f (goal at most 4)\n", decodeMs / floorMs);
    std::printf(
        "decode: stages: body %.1f ms, envelope %.1f ms, verify and decrypt %.1f ms, "
        "entities %.1f ms\n",
        medianMs(runs, parseBody), medianMs(runs, readEnvelope), medianMs(runs, openEnvelope),
        medianMs(runs, readEntities));

    // The order lists themselves come in the plain envelope: the same list,
    // from body bytes through the plain decoder to entities.
    const std::string plainText =
        "{\"code\":200,\"message\":\"成功\",\"success\":true,"
        "\"timestamp\":1714521600000,\"result\":" +
        payload + "}";
    QByteArray plainBody;
    plainBody.reserve(qsizetype(plainText.size()) + 16 * 1024);
    plainBody.append(plainText.data(), qsizetype(plainText.size()));
    const auto decodePlain = [&] {
        agent::HttpResponse response{200, QUrl(), agent::parseHttpBody(plainBody, true), {}};
        const agent::Resp resp =
            agent::HttpDecoder::decodeRespond(response, agent::ResultKind::List);
        read = agent::readCompleteList<agent::AgentOrderRespondV2Entity>(resp.result).size();
    };
    decodePlain();
    if (read != orders) {
        std::fprintf(stderr, "read %lld of %d plain orders\n", static_cast<long long>(read),
                     orders);
        return 1;
    }
    const double plainMs = medianMs(runs, decodePlain);
    std::printf("decode: plain list, body bytes to entities %8.1f ms (ratio %.2f)\n", plainMs,
                plainMs / floorMs);
    return 0;
}
