// order list | show | create | advance: demo agency orders for testers,
// without the console. Changes go through the same workflow as the routes
// and are logged with the actor "command line".
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "data_dir.h"
#include "database.h"
#include "image_store.h"
#include "order_demo.h"
#include "order_service_terms.h"
#include "order_store.h"
#include "time_text.h"

namespace agent_backend {
namespace {

// Printed to standard output when help is asked for, and to standard error after a UsageError.
constexpr const char* kUsage =
    "usage: agent-backend order list --data DIR\n"
    "       agent-backend order show --data DIR ID\n"
    "       agent-backend order create --data DIR [--step 1-7] [--state 0-4] [--patient N]\n"
    "       agent-backend order advance --data DIR ID\n"
    "create makes a demo agency order and moves it to the step (and then the\n"
    "state: 2 cancelled, 3 closed, 4 refunded). advance moves an order one step\n"
    "on as the patient would, or at steps 4 and 6 as the staff would (an inquiry\n"
    "period of the last 90 minutes, an express number for the returned documents).\n";

constexpr const char* kActor = "command line";

// Reads an option as a whole number from min to max. The fallback is returned unchecked when the
// option is absent, so callers must pass one that is in range.
int numberOption(const ParsedArguments& parsed, const std::string& name, int fallback, int min,
                 int max) {
    const auto text = parsed.option(name);
    if (!text) return fallback;
    try {
        std::size_t used = 0;
        // std::stoi accepts trailing text, so the count of characters used is compared with the
        // length: "3x" gives 3 with one of two characters used and is refused. Its own exceptions,
        // for text such as "abc" or a number too big for int, are swallowed so that every bad
        // value ends in the same UsageError below.
        const int value = std::stoi(*text, &used);
        if (used == text->size() && value >= min && value <= max) return value;
    } catch (const std::exception&) {
    }
    throw UsageError(name + " expects a number from " + std::to_string(min) + " to " +
                     std::to_string(max));
}

std::string oneId(const ParsedArguments& parsed) {
    if (parsed.positionals.size() != 1) throw UsageError("expected one order ID");
    return parsed.positionals[0];
}

// The defaults keep a summary printable when an order lacks one of these keys.
void printSummary(const Json& order) {
    std::cout << order.value("id", "") << "\tstep " << order.value("step", 0) << "\tstate "
              << order.value("state", 0) << "\t" << order.value("patientName", "") << "\n";
}

// Moves the stored order one step inside a store change, so the edit and its log entry go
// together. The text returned by the callback names the step reached, read after the move. False
// means there is no order with this id.
bool advance(OrderStore& store, const std::string& id) {
    return store.change(id, kActor, "advanced", [](StoredOrder& stored) {
        advanceOrder(stored.order, stored.choices, stored.terms, nowMs());
        return "to step " + std::to_string(stored.order.value("step", 0));
    });
}

}  // namespace

// Exit codes: 0 for success, 1 for an unknown order or a failure while working, 2 for wrong usage.
int runOrder(const std::vector<std::string>& arguments) {
    try {
        // Handled before any option is read, so help needs no --data. A call without arguments
        // shows the same text but counts as a usage error.
        if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
            std::cout << kUsage;
            return arguments.empty() ? 2 : 0;
        }
        const std::string action = arguments[0];
        const ParsedArguments parsed = parseArguments({arguments.begin() + 1, arguments.end()},
                                                      {"--data", "--step", "--state", "--patient"}, {});
        // The folder and database are opened before the action is looked at, so every action, even
        // an unknown one, needs --data.
        const auto dataDir = prepareDataDir(parsed.required("--data"));
        Database database(dataDir / "backend.db");
        OrderStore store(database);

        if (action == "list") {
            for (const Json& order : store.agentOrders()) printSummary(order);
            return 0;
        }
        if (action == "show") {
            const auto stored = store.find(oneId(parsed));
            if (!stored) {
                std::cerr << "agent-backend: no order " << parsed.positionals[0] << "\n";
                return 1;
            }
            std::cout << stored->order.dump(2) << "\n";
            for (const OrderEvent& event : store.events(parsed.positionals[0])) {
                // The first 19 characters are the length of "yyyy-MM-dd HH:mm:ss", which leaves
                // out fractions of a second.
                std::cout << formatLocalTime(event.atMs).substr(0, 19) << "\t" << event.actor << "\t"
                          << event.action << "\t" << event.detail << "\n";
            }
            return 0;
        }
        if (action == "create") {
            if (!parsed.positionals.empty()) throw UsageError("create takes no ID");
            const int step = numberOption(parsed, "--step", 1, 1, 7);
            const int state = numberOption(parsed, "--state", 0, 0, 4);
            // Without --patient the number comes from the clock's milliseconds, 0 to 999, so
            // repeated runs usually get different patients; a time ending in 456 gives patient
            // 456.
            const int patient = numberOption(parsed, "--patient", static_cast<int>(nowMs() % 1000), 0, 1'000'000);
            ImageStore images(dataDir);
            const std::string id =
                store.add(demoPatient(patient, images), agencyInquiryTerms(database), kActor);
            // The order is read again before each move, and one already at the wanted step is not
            // moved. The limit of 12 ends the loop even if moves stop raising the step.
            for (int moves = 0; moves < 12 && store.find(id)->order.value("step", 0) < step; ++moves)
                advance(store, id);
            if (state == 1 && store.find(id)->order.value("step", 0) < 7)
                throw UsageError("state 1 (completed) needs --step 7");
            // Ending comes after the moves, so with --step 3 --state 4 the order is first advanced
            // towards step 3 and then ended with state 4. States 0 and 1 are not written here.
            if (state >= 2) {
                store.change(id, kActor, "ended", [state](StoredOrder& stored) {
                    endOrder(stored.order, state);
                    return std::to_string(state);
                });
            }
            printSummary(store.find(id)->order);
            return 0;
        }
        if (action == "advance") {
            const std::string id = oneId(parsed);
            if (!advance(store, id)) {
                std::cerr << "agent-backend: no order " << id << "\n";
                return 1;
            }
            printSummary(store.find(id)->order);
            return 0;
        }
        throw UsageError("unknown order action " + action);
    } catch (const UsageError& error) {
        // This handler stands before the general one so that usage mistakes also print the usage
        // text and return 2 instead of 1.
        std::cerr << "agent-backend: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "agent-backend: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace agent_backend
