// order list | show | create | advance | confirm | reject | seed: demo agency
// and inquiry orders for testers, without the console. Changes go through the
// same workflow as the routes and are logged with the actor "command line".
#include <iostream>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "features/hospital/hospital_demo.h"
#include "features/hospital/hospital_store.h"
#include "features/logcat/request_log_demo.h"
#include "features/order/inquiry_workflow.h"
#include "features/order/order_demo.h"
#include "features/order/order_seeder.h"
#include "features/order/order_service_terms.h"
#include "features/order/order_store.h"
#include "http/backend_services.h"
#include "storage/data_dir.h"
#include "storage/database.h"
#include "storage/image_store.h"
#include "support/settings.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// The step range 1-7 is that of agency orders; create accepts 1 to 6 with --kind inquiry.
constexpr const char* kUsage =
    "usage: agent-backend order list --data DIR [--kind agent|inquiry]\n"
    "       agent-backend order show --data DIR ID\n"
    "       agent-backend order create --data DIR [--kind agent|inquiry] [--step 1-7] [--state "
    "0-4] [--patient N]\n"
    "       agent-backend order advance --data DIR ID\n"
    "       agent-backend order confirm --data DIR ID\n"
    "       agent-backend order reject --data DIR ID\n"
    "       agent-backend order seed --data DIR [--count N] [--kind agent|inquiry]\n"
    "                                [--hospitals N] [--log-rows N]\n"
    "create makes a demo order (an agency order unless --kind inquiry) and moves\n"
    "it to the step (and then the state: 2 cancelled, 3 closed, 4 refunded).\n"
    "advance moves an order one step on as the patient would, or where staff act\n"
    "as the staff would (an inquiry period of the last 90 minutes, an express\n"
    "number, a consultation question or result). confirm and reject answer an\n"
    "inquiry order's consultation question as the patient. seed adds, for\n"
    "trying the system at scale, N demo orders at varied steps and states,\n"
    "N demo hospitals with departments and doctors, and N request-log rows\n"
    "over the last seven days.\n";

// Passed to the stores with each order added or changed here, and to the order seeder.
constexpr const char* kActor = "command line";

// Returns the fallback unchecked when the option is absent. A given value must be a whole number
// within min and max: "7x" parses as 7 but uses 1 of its 2 characters, so it is refused. Text that
// stoi rejects or that overflows int throws, is caught below, and ends in the same UsageError as a
// value out of range.
int numberOption(const ParsedArguments& parsed, const std::string& name, int fallback, int min,
                 int max) {
    const auto text = parsed.option(name);
    if (!text) return fallback;
    try {
        std::size_t used = 0;
        const int value = std::stoi(*text, &used);
        if (used == text->size() && value >= min && value <= max) return value;
    } catch (const std::exception&) {
    }
    throw UsageError(name + " expects a number from " + std::to_string(min) + " to " +
                     std::to_string(max));
}

// Exactly one positional is required, so callers may read positionals[0] once this has returned.
std::string oneId(const ParsedArguments& parsed) {
    if (parsed.positionals.size() != 1) throw UsageError("expected one order ID");
    return parsed.positionals[0];
}

// Prints one tab-separated line per order. Missing keys print as empty text or 0, and the question
// column appears just for orders that carry consultationState.
void printSummary(const Json& order) {
    std::cout << order.value("id", "") << "\tstep " << order.value("step", 0) << "\tstate "
              << order.value("state", 0) << "\t" << order.value("patientName", "");
    if (order.contains("consultationState"))
        std::cout << "\tquestion " << order.value("consultationState", 0);
    std::cout << "\n";
}

// The rules for the move follow store.kind(), so the store passed in must be the one that holds
// the order. The text returned inside is built after the move and names the step reached. The
// result is that of change(), which callers read as false when there is no such order.
bool advance(OrderStore& store, const std::string& id, bool inquiryRemote) {
    return store.change(id, kActor, "advanced", [&](StoredOrder& stored) {
        if (store.kind() == OrderKind::Inquiry)
            advanceInquiryOrder(stored.order, stored.choices, stored.terms, inquiryRemote, nowMs());
        else
            advanceOrder(stored.order, stored.choices, stored.terms, nowMs());
        return "to step " + std::to_string(stored.order.value("step", 0));
    });
}

// Without --kind the agency store is meant; other words are refused rather than treated as the
// default.
OrderKind kindOption(const ParsedArguments& parsed) {
    const auto kind = parsed.option("--kind");
    if (!kind || *kind == "agent") return OrderKind::Agent;
    if (*kind == "inquiry") return OrderKind::Inquiry;
    throw UsageError("--kind expects agent or inquiry");
}

}  // namespace

// Runs one action per call. The data folder, database and settings are opened before the action is
// looked at, so even an unknown action needs a valid --data first. Returns 0 on success, 1 when an
// order is not found or the work fails, and 2 for wrong usage.
int runOrder(const std::vector<std::string>& arguments) {
    try {
        // Help is recognised just as the first argument. The flag set given to parseArguments
        // below is empty, so "order list --help" is an unknown option.
        if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
            std::cout << kUsage;
            return arguments.empty() ? 2 : 0;
        }
        const std::string& action = arguments[0];
        const ParsedArguments parsed =
            parseArguments({arguments.begin() + 1, arguments.end()},
                           {"--data", "--step", "--state", "--patient", "--kind", "--count",
                            "--hospitals", "--log-rows"},
                           {});
        // Must come first: the path it returns locates both the database file and the settings.
        const auto dataDir = prepareDataDir(parsed.required("--data"));
        Database database(dataDir / "backend.db");
        const Settings settings = Settings::load(dataDir);
        const bool inquiryRemote = settings.inquiryRemoteService;
        OrderStore agentOrders(database);
        OrderStore inquiryOrders(database, OrderKind::Inquiry);
        // An id names its order in whichever store holds it.
        const auto storeOf = [&](const std::string& id) -> OrderStore& {
            // An id found in neither store falls through to agentOrders, so callers still have to
            // handle a failed find() or change().
            return inquiryOrders.find(id) ? inquiryOrders : agentOrders;
        };

        if (action == "list") {
            OrderStore& store =
                kindOption(parsed) == OrderKind::Inquiry ? inquiryOrders : agentOrders;
            for (const Json& order : store.orders()) printSummary(order);
            return 0;
        }
        if (action == "confirm" || action == "reject") {
            const std::string id = oneId(parsed);
            const bool confirmed = action == "confirm";
            // Goes straight to the inquiry store instead of through storeOf, since consultation
            // questions belong to inquiry orders. An unknown id makes change() report false, which
            // becomes status 1.
            if (!inquiryOrders.change(id, kActor,
                                      confirmed ? "question confirmed" : "question not accepted",
                                      [&](StoredOrder& stored) {
                                          answerQuestion(stored.order, confirmed);
                                          return std::string();
                                      })) {
                std::cerr << "agent-backend: no inquiry order " << id << "\n";
                return 1;
            }
            printSummary(inquiryOrders.find(id)->order);
            return 0;
        }
        if (action == "show") {
            // oneId also checks the count here, which makes the uses of positionals[0] below
            // valid.
            OrderStore& store = storeOf(oneId(parsed));
            const auto stored = store.find(oneId(parsed));
            if (!stored) {
                std::cerr << "agent-backend: no order " << parsed.positionals[0] << "\n";
                return 1;
            }
            std::cout << stored->order.dump(2) << "\n";
            for (const OrderEvent& event : store.events(parsed.positionals[0])) {
                std::cout << formatLocalTime(event.atMs).substr(0, 19) << "\t" << event.actor
                          << "\t" << event.action << "\t" << event.detail << "\n";
            }
            return 0;
        }
        if (action == "create") {
            if (!parsed.positionals.empty()) throw UsageError("create takes no ID");
            const bool inquiry = kindOption(parsed) == OrderKind::Inquiry;
            OrderStore& store = inquiry ? inquiryOrders : agentOrders;
            // The last step depends on the kind, and bounds both --step and the check for state 1
            // below.
            const int lastStep = inquiry ? 6 : 7;
            const int step = numberOption(parsed, "--step", 1, 1, lastStep);
            const int state = numberOption(parsed, "--state", 0, 0, 4);
            // Without --patient the number comes from the clock, 0 to 999, so repeated calls tend
            // to get different patients: a time ending in 567 ms gives 567.
            const int patient =
                numberOption(parsed, "--patient", static_cast<int>(nowMs() % 1000), 0, 1'000'000);
            ImageStore images(dataDir);
            // The order is stored first and then moved through the same advance() as the advance
            // action, so its history grows as if it had been stepped by hand.
            const std::string id = store.add(
                demoPatient(patient, images),
                inquiry ? inquiryOrderTerms(database) : agencyInquiryTerms(database), kActor);
            // The stored order is read again before each move, because a move need not raise the
            // step. The limit of 12 moves ends the loop even if the requested step is not reached.
            for (int moves = 0; moves < 12 && store.find(id)->order.value("step", 0) < step;
                 ++moves)
                advance(store, id, inquiryRemote);
            // State 1 is not set by this command; it is accepted just for an order at its last
            // step. An agency order with --step 3 --state 1 gets the message that --step 7 is
            // needed.
            if (state == 1 && store.find(id)->order.value("step", 0) < lastStep)
                throw UsageError("state 1 (completed) needs --step " + std::to_string(lastStep));
            // States 2 to 4 end the order at whatever step it has reached, while 0 leaves it as
            // the moves left it.
            if (state >= 2) {
                store.change(id, kActor, "ended", [state](StoredOrder& stored) {
                    endOrder(stored.order, state);
                    return std::to_string(state);
                });
            }
            printSummary(store.find(id)->order);
            return 0;
        }
        if (action == "seed") {
            if (!parsed.positionals.empty()) throw UsageError("seed takes no ID");
            constexpr int kMost = 1'000'000;
            const int count = numberOption(parsed, "--count", 0, 0, kMost);
            const int hospitals = numberOption(parsed, "--hospitals", 0, 0, kMost);
            const int logRows = numberOption(parsed, "--log-rows", 0, 0, kMost);
            // Each count is at most 1,000,000, so the sum stays within int. An explicit 0 counts
            // the same as leaving the option out.
            if (count + hospitals + logRows == 0)
                throw UsageError("seed needs --count, --hospitals or --log-rows");
            ImageStore images(dataDir);
            if (count > 0) {
                // --kind is read only when orders are requested; it has no bearing on hospitals or
                // log rows.
                const bool inquiry = kindOption(parsed) == OrderKind::Inquiry;
                seedOrders(inquiry ? inquiryOrders : agentOrders, images,
                           inquiry ? inquiryOrderTerms(database) : agencyInquiryTerms(database),
                           static_cast<std::size_t>(count), inquiryRemote, kActor);
                std::cout << count << (inquiry ? " inquiry" : " agency") << " orders added\n";
            }
            // The parts run one after another and each reports when it is done, so if a later one
            // throws, the lines already printed still tell what was added.
            if (hospitals > 0) {
                HospitalStore store(database);
                seedManyHospitals(store, images, static_cast<std::size_t>(hospitals));
                std::cout << hospitals << " hospitals added\n";
            }
            if (logRows > 0) {
                RequestLog log(database, requestLogRetention(settings), requestLogLimits(settings));
                seedManyRequestLogEntries(log, static_cast<std::size_t>(logRows));
                std::cout << logRows << " request-log rows added\n";
            }
            return 0;
        }
        if (action == "advance") {
            const std::string id = oneId(parsed);
            OrderStore& store = storeOf(id);
            // For an id in neither store, storeOf gave the agency store, and the failed change is
            // reported here.
            if (!advance(store, id, inquiryRemote)) {
                std::cerr << "agent-backend: no order " << id << "\n";
                return 1;
            }
            printSummary(store.find(id)->order);
            return 0;
        }
        throw UsageError("unknown order action " + action);
    } catch (const UsageError& error) {
        // This handler has to precede the one for std::exception, which UsageError derives from;
        // otherwise wrong usage would end in status 1 without the usage text.
        std::cerr << "agent-backend: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "agent-backend: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace agent_backend
