// serve: runs the server until SIGINT or SIGTERM.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "http/server.h"
#include "storage/data_dir.h"
#include "support/demo_seeder.h"
#include "support/settings.h"

namespace agent_backend {
namespace {

constexpr const char* kUsage =
    "usage: agent-backend serve --data DIR [--listen ADDRESS:PORT] [--demo]\n"
    "  --data DIR       data folder (created if missing): CA, certificate, database, pictures\n"
    "  --listen A:P     address and port (default 127.0.0.1:8443; port 0 picks a free one)\n"
    "  --demo           add the demo data set (once per data folder)\n";

// The signal handler only writes to this pipe; a normal thread reads it.
int gSignalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    const int saved = errno;
    const char byte = 's';
    [[maybe_unused]] const auto ignored = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

void installSignalHandlers() {
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the signal pipe");
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A client that disconnects mid-answer must not kill the server.
    ::signal(SIGPIPE, SIG_IGN);
}

// The allocator's defaults suit short programs, not a server under bursts:
// each of the many worker threads gets an arena of its own that keeps what a
// burst left, and the threshold for mapping large blocks (request bodies)
// rises with every large block freed, so they come from those arenas too.
// Fixed thresholds give large blocks back at once and the rest when trimmed.
void boundAllocatorMemory() {
    mallopt(M_ARENA_MAX, 4);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
}

bool isWildcard(const std::string& host) {
    return host == "0.0.0.0" || host == "::";
}

std::string urlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

int runServe(const std::vector<std::string>& arguments) {
    // Before any thread starts: arenas are made as threads first allocate.
    boundAllocatorMemory();
    ListenAddress listen{"127.0.0.1", 8443};
    std::unique_ptr<BackendServer> server;
    try {
        const ParsedArguments parsed =
            parseArguments(arguments, {"--data", "--listen"}, {"--demo", "--help", "-h"});
        if (parsed.has("--help") || parsed.has("-h")) {
            std::cout << kUsage;
            return 0;
        }
        if (!parsed.positionals.empty()) throw UsageError("unexpected " + parsed.positionals[0]);
        if (auto text = parsed.option("--listen")) listen = parseListenAddress(*text);
        const auto dataDir = prepareDataDir(parsed.required("--data"));
        const Settings settings = Settings::load(dataDir);
        std::vector<std::string> certificateHosts;
        if (!isWildcard(listen.host)) certificateHosts.push_back(listen.host);
        server = std::make_unique<BackendServer>(dataDir, settings, certificateHosts);
        if (parsed.has("--demo")) seedDemoData(server->services());
        installSignalHandlers();
        listen.port = server->bind(listen.host, listen.port);
    } catch (const UsageError& error) {
        std::cerr << "agent-backend: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "agent-backend: " << error.what() << "\n";
        return 1;
    }

    // Tests and scripts wait for this line to learn the port.
    std::cout << "listening on https://" << urlHost(listen.host) << ":" << listen.port << std::endl;

    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::thread watcher([&] {
        pollfd fd{gSignalPipe[0], POLLIN, 0};
        while (::poll(&fd, 1, -1) < 0 && errno == EINTR) {
        }
        char byte = 0;
        if (::read(gSignalPipe[0], &byte, 1) != 1 || byte == 'q')
            return;  // the server ended by itself
        // A signal that lands before the server started listening makes
        // stop() a no-op; keep asking until run() has returned.
        std::unique_lock lock(mutex);
        while (!finished) {
            server->stop();
            finishedChanged.wait_for(lock, std::chrono::milliseconds(100));
        }
    });

    const bool ok = server->run();
    {
        std::scoped_lock lock(mutex);
        finished = true;
    }
    finishedChanged.notify_all();
    const char quit = 'q';
    [[maybe_unused]] const auto ignored = ::write(gSignalPipe[1], &quit, 1);
    watcher.join();
    std::cerr << "agent-backend: stopped\n";
    return ok ? 0 : 1;
}

}  // namespace agent_backend
