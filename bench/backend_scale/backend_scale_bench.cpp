// The back end at scale on loopback. For 1,000, 10,000, 50,000 and 100,000
// agency orders (seeded with "agent-backend order seed"):
//   - the order list's answer: time to its first byte (the server's work) and
//     to its last, against a hello-world sending the same bytes;
//   - the health check and a small signed-in list (the demo hospitals), one
//     request at a time, while four clients read the whole order list;
// and once, small-list throughput at 16 and 64 connections against the
// hello-world's health check. Every ratio comes from this run.
//
//   backend_scale_bench [seconds per load, default 3] [largest order count]
#include <httplib.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "backend_client.h"
#include "backend_process.h"
#include "load_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWarmUp = std::chrono::milliseconds(500);
constexpr int kListReaders = 4;

double msSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 yields 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct AnswerTime {
    double firstByteMs = 0;
    double lastByteMs = 0;
    std::size_t bytes = 0;
};

// The median of `rounds` requests, one after another on one connection.
AnswerTime answerTime(httplib::SSLClient& client, const std::string& path,
                      const httplib::Headers& headers, int rounds, std::string* body = nullptr) {
    std::vector<double> first;
    std::vector<double> last;
    std::size_t bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string received;
        Clock::time_point firstAt{};
        const Clock::time_point sent = Clock::now();
        const auto answer = client.Get(path, headers, [&](const char* data, std::size_t length) {
            // `received` is empty only until the first piece of the body is appended, so later
            // pieces leave the time alone. The clock is read before the copying.
            if (received.empty()) firstAt = Clock::now();
            received.append(data, length);
            return true;
        });
        const Clock::time_point done = Clock::now();
        // A failed round ends the whole program, so a median never rests on fewer rounds than
        // asked for.
        if (!answer || answer->status != 200) {
            std::fprintf(stderr, "%s failed\n", path.c_str());
            std::exit(1);
        }
        first.push_back(msSince(sent, firstAt));
        last.push_back(msSince(sent, done));
        bytes = received.size();
        // Moved out after its size was taken, since a moved-from string has no dependable length.
        // With several rounds the caller gets the last body.
        if (body) *body = std::move(received);
    }
    return {median(first), median(last), bytes};
}

// Clients reading `path` over and over until stopped.
class BusyReaders {
  public:
    BusyReaders(int count, const std::function<std::unique_ptr<httplib::SSLClient>()>& connect,
                const std::string& path, const httplib::Headers& headers) {
        for (int i = 0; i < count; ++i) {
            // The arguments are captured by value because the threads outlive the constructor
            // call; `this` gives them the shared flag and counter.
            threads_.emplace_back([this, connect, path, headers] {
                auto client = connect();
                client->set_keep_alive(true);
                client->set_read_timeout(std::chrono::seconds(60));
                while (!stop_) {
                    // Counts an answer of whatever status; a transport error gives none and the
                    // loop simply tries again.
                    if (client->Get(path, headers)) ++answers_;
                }
            });
        }
    }
    // The flag must be set before joining, or the loops would not end. It is read between
    // requests, so this waits for answers still under way.
    ~BusyReaders() {
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }
    long answers() const { return answers_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<long> answers_{0};
    std::vector<std::thread> threads_;
};

}  // namespace

// For each size: seed the data, start the back end on it, sign in, time the list against the
// hello-world, then run the loads. Both servers are stopped before the next size begins, so sizes
// do not compete for the machine.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which becomes 1 second here.
    const auto measured = std::chrono::seconds(argc > 1 ? std::max(1, std::atoi(argv[1])) : 3);
    const int largest = argc > 2 ? std::atoi(argv[2]) : 100'000;
    // Set before a back end starts, as it reads its settings from the environment. The cost falls
    // from 2^17 = 131,072 to 2^10 = 1,024; password hashing is not what is measured.
    qputenv("AGENT_BACKEND_SCRYPT_LOG2_N", "10");
    // 64 connections from one address, and the readers beside them.
    qputenv("AGENT_BACKEND_CONNECTIONS_PER_ADDRESS", "256");

    bool throughputDone = false;
    for (const int orders : {1'000, 10'000, 50'000, 100'000}) {
        // The sizes ascend, so the first one too large ends the run; a limit below 1,000 measures
        // nothing and returns 0.
        if (orders > largest) break;
        BackendProcess backend;
        const Clock::time_point seedStart = Clock::now();
        // Seeding goes into the directory that this back end serves, and is finished before the
        // server starts.
        const CommandResult seeded = BackendProcess::run(
            {"order", "seed", "--data", backend.dataDir(), "--count", QString::number(orders)});
        if (seeded.exitCode != 0) {
            std::fprintf(stderr, "seeding failed: %s\n", seeded.err.constData());
            return 1;
        }
        const double seedMs = msSince(seedStart, Clock::now());
        if (!backend.start(0, {QStringLiteral("--demo")}) ||
            !backend.addAccount(QStringLiteral("bench"), QStringLiteral("bench-pw"), true)) {
            std::fprintf(stderr, "the back end did not start: %s\n",
                         qPrintable(backend.lastError()));
            return 1;
        }
        const std::string caFile = backend.caFile().toStdString();
        const std::string dataDir = backend.dataDir().toStdString();
        const auto session = [&] {
            auto client = backend.client();
            return signIn(*client, "bench", "bench-pw");
        }();
        if (!session) {
            std::fprintf(stderr, "sign-in failed\n");
            return 1;
        }
        const httplib::Headers signedIn{{"Authorization", "MgrAgent " + session->token}};
        const auto connectTo = [&](int port) {
            // Captures by value, since the returned function outlives this call and is copied into
            // the load threads.
            return [caFile, port] {
                auto client = verifiedClient("127.0.0.1", port, caFile);
                client->set_read_timeout(std::chrono::seconds(60));
                return client;
            };
        };
        const auto toBackend = connectTo(backend.port());

        // The hello-world: the same library, the back end's own certificate.
        std::string listBody;
        auto client = toBackend();
        // Fewer rounds where an answer takes longer; both counts are odd, so the median is the
        // true middle value.
        const int rounds = orders >= 50'000 ? 5 : 9;
        // This untimed request opens the connection, so the handshake stays out of the figures,
        // and fetches the body that the hello-world will send.
        answerTime(*client, "/manager/order/agent/", signedIn, 1, &listBody);  // warm
        const AnswerTime list = answerTime(*client, "/manager/order/agent/", signedIn, rounds);
        httplib::SSLServer hello((dataDir + "/server.pem").c_str(),
                                 (dataDir + "/server.key").c_str());
        hello.set_tcp_nodelay(true);
        hello.set_keep_alive_max_count(1'000'000);
        hello.new_task_queue = [] { return new httplib::ThreadPool(32); };
        hello.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"status":"ok"})", "application/json");
        });
        // Refers to `listBody` rather than copying it: the body must be filled before the server
        // listens and stay unchanged until its thread is joined.
        hello.Get("/same", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(listBody, "application/json");
        });
        const int helloPort = hello.bind_to_any_port("127.0.0.1");
        std::thread helloThread([&] { hello.listen_after_bind(); });
        auto helloClient = connectTo(helloPort)();
        // Opens the connection untimed, as for the back end, so both sides are timed on a warm
        // one.
        answerTime(*helloClient, "/same", {}, 1);
        const AnswerTime same = answerTime(*helloClient, "/same", {}, rounds);

        std::printf("== %d orders (seeded in %.1f s), list answer %.1f MB\n", orders, seedMs / 1000,
                    static_cast<double>(list.bytes) / 1e6);
        // Milliseconds times 1000 over the orders: 50 ms for 10,000 orders is 5 us each.
        std::printf("  order list: first byte %7.1f ms (%5.2f us/order), last byte %7.1f ms\n",
                    list.firstByteMs, 1000 * list.firstByteMs / orders, list.lastByteMs);
        std::printf(
            "  hello-world, same bytes: first byte %7.1f ms, last byte %7.1f ms"
            "  ratio of last bytes %.2f\n",
            same.firstByteMs, same.lastByteMs,
            same.lastByteMs > 0 ? list.lastByteMs / same.lastByteMs : 0.0);

        if (orders >= 10'000) {
            // Taken before the readers start, as the reference for the two loads beside them. With
            // a single connection, the latencies show how long a lone request waits.
            const LoadResult quiet = runLoad({toBackend, "/healthz", {}}, 1, kWarmUp, measured);
            LoadResult health;
            LoadResult small;
            long readerAnswers = 0;
            {
                // The inner block bounds the readers' life: its end stops and joins them, so they
                // cannot disturb the throughput loads or outlast the back end.
                BusyReaders readers(kListReaders, toBackend, "/manager/order/agent/", signedIn);
                health = runLoad({toBackend, "/healthz", {}}, 1, kWarmUp, measured);
                small = runLoad({toBackend, "/manager/hospital/", "MgrAgent " + session->token}, 1,
                                kWarmUp, measured);
                // Read before the readers are stopped, so lists still under way at this point are
                // not counted.
                readerAnswers = readers.answers();
            }
            std::printf("  while %d clients read the order list (%ld lists answered):\n",
                        kListReaders, readerAnswers);
            printLoad("back end /healthz, quiet", quiet, quiet, 42);
            printLoad("back end /healthz, beside the readers", health, quiet, 42);
            printLoad("small signed-in list, beside the readers", small, quiet, 42);
        }

        // Runs at the first size alone, 1,000 orders: the hospital list does not grow with the
        // orders.
        if (!throughputDone) {
            throughputDone = true;
            for (const int connections : {16, 64}) {
                // Measured anew for each number of connections, so that a ratio compares two loads
                // of equal concurrency.
                const LoadResult helloHealth =
                    runLoad({connectTo(helloPort), "/healthz", {}}, connections, kWarmUp, measured);
                const LoadResult small =
                    runLoad({toBackend, "/manager/hospital/", "MgrAgent " + session->token},
                            connections, kWarmUp, measured);
                std::printf("  %d connections:\n", connections);
                printLoad("hello-world /healthz", helloHealth, helloHealth, 42);
                printLoad("small signed-in list (demo hospitals)", small, helloHealth, 42);
            }
        }
        // listen_after_bind returns once the server is stopped, so joining first would wait
        // forever.
        hello.stop();
        helloThread.join();
        // A back end that ends with an error fails the run, even though this size's figures are
        // already printed.
        if (backend.stop() != 0) return 1;
    }
    return 0;
}
