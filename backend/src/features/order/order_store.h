// Agency orders, each kept as the record the console lists together with
// the patient's choices and the inquiry service terms it was bought with,
// and a log of what was done to each order and by whom.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "features/order/order_workflow.h"

namespace agent_backend {

class Database;

struct StoredOrder {
    Json order;
    PatientChoices choices;
    InquiryServiceTerms terms;
};

struct OrderEvent {
    std::string orderId;
    std::int64_t atMs = 0;
    std::string actor;   // an account name, or "demo" / "command line"
    std::string action;  // "created", "inquiry period", "express number", ...
    std::string detail;
};

// An order made in memory and the log of how it got there: (action, detail)
// for each change after its creation.
struct MadeOrder {
    StoredOrder stored;
    std::vector<std::pair<std::string, std::string>> changes;
};

// Agency and inquiry orders are kept alike, each kind in its own tables.
enum class OrderKind { Agent, Inquiry };

class OrderStore {
  public:
    explicit OrderStore(Database& db, OrderKind kind = OrderKind::Agent);

    OrderKind kind() const { return kind_; }

    // Every order's record, in creation order.
    std::vector<Json> orders();
    // The same as one JSON array text, appended to `out`: the stored texts
    // joined as they are, never parsed, since each was written as the
    // compact text of its record.
    void appendListText(std::string& out);
    std::optional<StoredOrder> find(std::string_view id);
    bool isEmpty();

    // A new order of the store's kind at step 1; returns its id.
    std::string add(const PatientChoices& choices, const InquiryServiceTerms& terms,
                    std::string_view actor);

    // A new record of the store's kind at step 1, not yet stored.
    Json newRecord(const std::string& id, const PatientChoices& choices) const;
    // Stores the orders `make` returns for 0 to count - 1, each with its
    // "created" event and its changes, all in one transaction (one disk sync
    // for the lot). Their records carry their ids.
    void addMany(std::size_t count, std::string_view actor,
                 const std::function<MadeOrder(std::size_t)>& make);

    // Reads the order, lets `change` alter its record (it may throw to refuse,
    // and nothing is stored then), stores it and logs the event, all in one
    // transaction. False for an unknown id.
    bool change(std::string_view id, std::string_view actor, std::string_view action,
                const std::function<std::string(StoredOrder&)>& change);

    // The order's log, oldest first.
    std::vector<OrderEvent> events(std::string_view id);

  private:
    void insert(const std::string& id, const Json& order, const PatientChoices& choices,
                const InquiryServiceTerms& terms);
    void logEvent(std::string_view id, std::string_view actor, std::string_view action,
                  std::string_view detail);

    Database& db_;
    OrderKind kind_;
    // The last list's length: the next one is about as long, and reserving
    // it at once saves copying and faulting in a growing text.
    std::atomic<std::size_t> lastListBytes_{0};
    // Fixed table names of the kind, never from a request.
    std::string orders_;
    std::string events_;
};

}  // namespace agent_backend
