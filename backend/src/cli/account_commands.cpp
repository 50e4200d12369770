// account add | list | set-password. Passwords come from the environment
// variable AGENT_BACKEND_PASSWORD or standard input, never from the command
// line (which other users can read in the process list).
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "features/auth/account_limits.h"
#include "features/auth/account_store.h"
#include "http/request_fields.h"
#include "security/password_hasher.h"
#include "storage/data_dir.h"
#include "storage/database.h"
#include "support/settings.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

constexpr const char* kUsage =
    "usage: agent-backend account add --data DIR NAME [--activated]\n"
    "       agent-backend account list --data DIR\n"
    "       agent-backend account set-password --data DIR NAME [--activated]\n"
    "The password is read from AGENT_BACKEND_PASSWORD or, when that is not set,\n"
    "from standard input. Without --activated it is an initial password that\n"
    "must be replaced at the first sign-in.\n";

// Reads one line from standard input. Prompting and echo control happen only on a terminal, and
// the prompt goes to stderr so that stdout carries just the command's own output. End of input
// yields an empty string, which readPassword rejects.
std::string readLine(const char* prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        // Echo is switched off in a copy, so the untouched settings can be put back after the
        // read.
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // With echo off the user's Enter does not show, so the line break is written by hand.
        std::fputs("\n", stderr);
    }
    // getline strips only the newline; text piped in with CRLF endings would otherwise carry the
    // carriage return into the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string enteredPassword() {
    // A variable that is set but empty counts as unset and falls through to standard input.
    if (const char* fromEnv = std::getenv("AGENT_BACKEND_PASSWORD"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    std::string password = readLine("Password: ");
    // Only a typed password is asked for twice, since a hidden typo would go unnoticed; piped
    // input needs just one line.
    if (::isatty(STDIN_FILENO) == 1 && readLine("Repeat password: ") != password) {
        throw UsageError("the passwords differ");
    }
    return password;
}

std::string readPassword() {
    std::string password = enteredPassword();
    if (password.empty()) throw UsageError("the password is empty");
    // Counted in characters (code points), as the sign-in routes count them.
    if (characterCount(password) > kPasswordChars)
        throw UsageError("a password has at most 64 characters");
    return password;
}

// The limit is in bytes, not characters: 64 bytes hold only 32 letters that take two bytes each in
// UTF-8.
void checkName(const std::string& name) {
    if (name.empty() || name.size() > 64) throw UsageError("an account name has 1 to 64 bytes");
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and fail the test below. Refusing tabs and newlines also keeps each account on one line,
    // with intact columns, in the list output.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) throw UsageError("an account name has no control characters");
    }
}

std::string oneName(const ParsedArguments& parsed) {
    if (parsed.positionals.size() != 1) throw UsageError("expected one account NAME");
    checkName(parsed.positionals[0]);
    return parsed.positionals[0];
}

}  // namespace

// Returns the exit status: 0 for success, 2 for wrong usage and 1 for other failures. The helpers
// report bad input by throwing UsageError, which is turned into a message and status here.
int runAccount(const std::vector<std::string>& arguments) {
    try {
        if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
            std::cout << kUsage;
            // The same text serves both cases, but a missing action counts as wrong usage while an
            // explicit request for help succeeds.
            return arguments.empty() ? 2 : 0;
        }
        const std::string& action = arguments[0];
        const ParsedArguments parsed =
            parseArguments({arguments.begin() + 1, arguments.end()}, {"--data"}, {"--activated"});
        const auto dataDir = prepareDataDir(parsed.required("--data"));
        const Settings settings = Settings::load(dataDir);
        // The database file name and the scrypt setting match those BackendServices uses, so
        // accounts made here land in the server's database for the same folder.
        Database database(dataDir / "backend.db");
        PasswordHasher hasher(settings.scryptLog2N);
        AccountStore accounts(database, hasher);

        if (action == "add") {
            // The name is checked before the password is read, so a bad name fails without
            // prompting.
            const std::string name = oneName(parsed);
            accounts.add(name, readPassword(), parsed.has("--activated"));
            std::cout << "account " << name << " added"
                      << (parsed.has("--activated") ? "" : " (initial password)") << "\n";
            return 0;
        }
        if (action == "set-password") {
            const std::string name = oneName(parsed);
            // A false result is reported as an unknown account, which the user learns only after
            // entering the password.
            if (!accounts.setPassword(name, readPassword(), parsed.has("--activated"))) {
                std::cerr << "agent-backend: no account named " << name << "\n";
                return 1;
            }
            std::cout << "password of " << name << " set"
                      << (parsed.has("--activated") ? "" : " (initial password)") << "\n";
            return 0;
        }
        if (action == "list") {
            if (!parsed.positionals.empty()) throw UsageError("list takes no NAME");
            for (const Account& account : accounts.list()) {
                std::cout << account.name << "\t"
                          << (account.activated ? "activated" : "initial-password") << "\t"
                          << formatLocalTime(account.createdAtMs).substr(0, 19) << "\n";
            }
            return 0;
        }
        throw UsageError("unknown account action " + action);
    } catch (const UsageError& error) {
        std::cerr << "agent-backend: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const AccountExists& error) {
        // Here what() supplies just the account name, and the sentence is built around it.
        std::cerr << "agent-backend: an account named " << error.what() << " already exists\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "agent-backend: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace agent_backend
