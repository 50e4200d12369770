// agent-backend: the reference back end of the agent console.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: agent-backend serve --data DIR [--listen ADDRESS:PORT] [--demo]\n"
    "       agent-backend account add --data DIR NAME [--activated]\n"
    "       agent-backend account list --data DIR\n"
    "       agent-backend account set-password --data DIR NAME [--activated]\n"
    "       agent-backend order list|show|create|advance|seed --data DIR ...\n"
    "       agent-backend --help | --version\n"
    "Run a command with --help for its options.\n";

}  // namespace

int main(int argc, char** argv) {
    // Everything the back end writes (keys, database, pictures) is its own.
    ::umask(077);
    // Leaves out argv[0], the program's own name, so arguments[0] is the command.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        // Usage goes to standard error with status 2 when the call was wrong, but to standard
        // output with status 0 when it was asked for.
        std::cerr << kUsage;
        return 2;
    }
    const std::string& command = arguments[0];
    // The command name is dropped, so a subcommand sees its own first argument at index 0.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "agent-backend " << AGENT_BACKEND_VERSION << "\n";
        return 0;
    }
    // runServe and runOrder parse their own options and turn bad usage into status 2 themselves,
    // so their result is passed on unchanged as the exit status.
    if (command == "serve") return agent_backend::runServe(rest);
    if (command == "account") return agent_backend::runAccount(rest);
    if (command == "order") return agent_backend::runOrder(rest);
    std::cerr << "agent-backend: unknown command " << command << "\n" << kUsage;
    return 2;
}
