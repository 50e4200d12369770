// A small parser for "agent-backend <command> [options] [arguments]".
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace agent_backend {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ParsedArguments {
    std::map<std::string, std::string> options;  // "--data" -> "DIR"
    std::set<std::string> flags;                 // "--demo"
    std::vector<std::string> positionals;

    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
    std::optional<std::string> option(const std::string& name) const;
    std::string required(const std::string& name) const;  // throws UsageError
};

// Options take a value ("--data DIR" or "--data=DIR"); flags do not. Anything
// else that starts with "-" is a UsageError.
ParsedArguments parseArguments(const std::vector<std::string>& arguments,
                               const std::set<std::string>& optionsWithValue,
                               const std::set<std::string>& flags);

struct ListenAddress {
    std::string host;
    int port = 0;
};

// "HOST:PORT" or "[IPv6]:PORT", port 0-65535.
ListenAddress parseListenAddress(const std::string& text);

}  // namespace agent_backend
