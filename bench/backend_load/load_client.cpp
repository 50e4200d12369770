/*
 * Runs one thread per connection, each with its own client and its own list of latencies, along a
 * shared timeline of warm-up and measurement. The lists are merged and sorted after the threads
 * are joined, so the failure count is the one result they update together.
 */
#include "load_client.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Expects ascending values and rounds the index down: for 10 values, 0.99 gives 8.91, so the ninth
// value is returned.
double percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

}  // namespace

LoadResult runLoad(const LoadTarget& target, int connections, std::chrono::milliseconds warmUp,
                   std::chrono::milliseconds measured) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point measureFrom = start + warmUp;
    const Clock::time_point end = measureFrom + measured;
    // Sized before the threads start, because each keeps a reference to its own element; growing
    // the outer vector would invalidate it.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    std::atomic<long> failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            auto client = target.connect();
            client->set_keep_alive(true);
            httplib::Headers headers;
            if (!target.authorization.empty())
                headers.emplace("Authorization", target.authorization);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            for (;;) {
                const Clock::time_point sent = Clock::now();
                // Checked before sending: a request begun in time is completed and counted, so the
                // run can outlast `end` by one answer.
                if (sent >= end) break;
                const auto answer = client->Get(target.path, headers);
                const Clock::time_point received = Clock::now();
                // The sending time decides what belongs to the warm-up; failures in it are not
                // counted either.
                if (sent < measureFrom) continue;
                if (!answer || answer->status != 200) {
                    ++failures;
                    continue;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(received - sent).count());
            }
        });
    }
    for (auto& thread : threads) thread.join();

    std::vector<double> all;
    for (const auto& part : latencies) all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end());
    LoadResult result;
    // Counts the 200 answers over the nominal time: 30,000 in 3 s make 10,000 per second.
    result.requestsPerSecond =
        static_cast<double>(all.size()) / std::chrono::duration<double>(measured).count();
    result.p50Ms = percentile(all, 0.50);
    result.p99Ms = percentile(all, 0.99);
    result.failures = failures;
    return result;
}

void printLoad(const char* name, const LoadResult& result, const LoadResult& reference,
               int nameWidth) {
    std::printf(
        "%-*s %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms  failures %ld  ratio %.2f\n", nameWidth, name,
        result.requestsPerSecond, result.p50Ms, result.p99Ms, result.failures,
        reference.requestsPerSecond > 0 ? result.requestsPerSecond / reference.requestsPerSecond
                                        : 0.0);
}
