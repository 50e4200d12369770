// A closed-loop load: a number of keep-alive connections, each sending its
// next request as soon as the previous answer arrived, for a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class SSLClient;
}

struct LoadResult {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long failures = 0;  // answers other than 200, and transport errors
};

struct LoadTarget {
    std::function<std::unique_ptr<httplib::SSLClient>()> connect;
    std::string path;
    std::string authorization;  // empty: none
};

LoadResult runLoad(const LoadTarget& target, int connections, std::chrono::milliseconds warmUp,
                   std::chrono::milliseconds measured);

// One line of figures: the load's rate and latency, and its rate against the
// reference's (a yardstick of the same run); the name fills `nameWidth`.
void printLoad(const char* name, const LoadResult& result, const LoadResult& reference,
               int nameWidth);
