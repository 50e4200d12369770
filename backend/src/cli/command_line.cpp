/*
 * Sorts raw argument strings into options, flags and positionals, and splits a listen address into
 * host and port. Malformed input leaves as a UsageError, so a caller can tell it from other
 * failures. parseArguments accepts just the names its caller passes in; whether an option must be
 * present is settled later, through required().
 */
#include "cli/command_line.h"

#include <charconv>

namespace agent_backend {

std::optional<std::string> ParsedArguments::option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

// "--data=" stores an empty value, which is refused here like a missing option.
std::string ParsedArguments::required(const std::string& name) const {
    auto value = option(name);
    if (!value || value->empty()) throw UsageError(name + " is required");
    return *value;
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments,
                               const std::set<std::string>& optionsWithValue,
                               const std::set<std::string>& flags) {
    ParsedArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty string count as positionals.
        if (argument.size() < 2 || argument[0] != '-') {
            parsed.positionals.push_back(argument);
            continue;
        }
        // "--data=DIR" gives the name "--data"; without '=' the position is npos and substr keeps
        // the whole argument.
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (optionsWithValue.count(name)) {
            if (equals != std::string::npos) {
                parsed.options[name] = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // Takes the next argument whatever it looks like, and a repeated option overwrites
                // the earlier value.
                parsed.options[name] = arguments[++i];
            } else {
                throw UsageError(name + " needs a value");
            }
        } else if (flags.count(argument)) {
            parsed.flags.insert(argument);
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    return parsed;
}

ListenAddress parseListenAddress(const std::string& text) {
    ListenAddress address;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        // "[::1]:8443" has "]:" at index 4, so the host is the 3 characters from index 1 and the
        // port text starts at 6.
        const auto close = text.find("]:");
        if (close == std::string::npos) throw UsageError("--listen expects [ADDRESS]:PORT");
        address.host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        // The first and last colon must be the same one, so an IPv6 address needs brackets.
        if (colon == std::string::npos || text.find(':') != colon) {
            throw UsageError("--listen expects ADDRESS:PORT");
        }
        address.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), address.port);
    // The end check refuses trailing text: "80x" parses as 80 but stops before the x.
    if (address.host.empty() || portText.empty() || error != std::errc{} ||
        end != portText.data() + portText.size() || address.port < 0 || address.port > 65535) {
        throw UsageError("--listen expects ADDRESS:PORT with a port from 0 to 65535");
    }
    return address;
}

}  // namespace agent_backend
