// Requests per second and latency of the back end on loopback, 16 keep-alive
// connections, against a hello-world server built from the same HTTP library
// with TCP_NODELAY, measured in the same run. Prints each figure and its
// ratio to the hello-world.
//
//   backend_load_bench [seconds per target, default 3]
#include <httplib.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "backend_client.h"
#include "backend_process.h"
#include "load_client.h"

namespace {

constexpr int kConnections = 16;
constexpr auto kWarmUp = std::chrono::milliseconds(500);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto measured = std::chrono::seconds(argc > 1 ? std::max(1, std::atoi(argv[1])) : 3);
    qputenv("AGENT_BACKEND_SCRYPT_LOG2_N", "10");

    BackendProcess backend;
    if (!backend.start(0, {QStringLiteral("--demo")})) {
        std::fprintf(stderr, "the back end did not start: %s\n", qPrintable(backend.lastError()));
        return 1;
    }
    if (!backend.addAccount(QStringLiteral("bench"), QStringLiteral("bench-pw"), true)) return 1;
    const std::string caFile = backend.caFile().toStdString();
    const std::string dataDir = backend.dataDir().toStdString();

    // The hello-world: the same library, the back end's own certificate.
    httplib::SSLServer hello((dataDir + "/server.pem").c_str(), (dataDir + "/server.key").c_str());
    hello.set_tcp_nodelay(true);
    hello.set_keep_alive_max_count(100000);
    hello.new_task_queue = [] { return new httplib::ThreadPool(32); };
    hello.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"status":"ok"})", "application/json");
    });
    const int helloPort = hello.bind_to_any_port("127.0.0.1");
    std::thread helloThread([&] { hello.listen_after_bind(); });
    // The socket listens from bind_to_any_port on: early connections queue.

    auto session = [&] {
        auto client = backend.client();
        return signIn(*client, "bench", "bench-pw");
    }();
    if (!session) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }

    const auto connectTo = [&](int port) {
        return [caFile, port] { return verifiedClient("127.0.0.1", port, caFile); };
    };
    std::printf("%d connections, %lld s per target\n", kConnections,
                static_cast<long long>(measured.count()));
    const LoadResult helloHealth =
        runLoad({connectTo(helloPort), "/healthz", {}}, kConnections, kWarmUp, measured);
    const LoadResult backendHealth =
        runLoad({connectTo(backend.port()), "/healthz", {}}, kConnections, kWarmUp, measured);
    const LoadResult hospitals =
        runLoad({connectTo(backend.port()), "/manager/hospital/", "MgrAgent " + session->token},
                kConnections, kWarmUp, measured);
    printLoad("hello-world /healthz", helloHealth, helloHealth, 28);
    printLoad("back end /healthz", backendHealth, helloHealth, 28);
    printLoad("back end secured hospital list", hospitals, helloHealth, 28);

    hello.stop();
    helloThread.join();
    return backend.stop() == 0 ? 0 : 1;
}
