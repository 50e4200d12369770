/*
 * Keeps one kind of order in a table of JSON texts, with a second table for the events. Reads go
 * through a reader and take no lock, while writes hold the database lock around one transaction,
 * so that an order and its events are saved together. insert and logEvent take no lock of their
 * own and rely on add, addMany or change to hold it.
 */
#include "features/order/order_store.h"

#include "features/order/inquiry_workflow.h"
#include "security/random_text.h"
#include "storage/database.h"
#include "support/time_text.h"

namespace agent_backend {

// The kind fixes both table names for the life of the store. SQL cannot bind a table name as a
// parameter, so these are joined into the statements and must come only from the literals here.
OrderStore::OrderStore(Database& db, OrderKind kind)
    : db_(db),
      kind_(kind),
      orders_(kind == OrderKind::Agent ? "agent_orders" : "inquiry_orders"),
      events_(kind == OrderKind::Agent ? "order_events" : "inquiry_order_events") {}

std::vector<Json> OrderStore::orders() {
    auto reader = db_.reader();
    auto query = reader.prepare("SELECT record FROM " + orders_ + " ORDER BY rowid");
    std::vector<Json> orders;
    while (query.step()) orders.push_back(Json::parse(query.text(0)));
    return orders;
}

// Writes the list as a JSON array without parsing the records. That works because insert and
// change store the output of dump(), so each row is already valid JSON. An empty table gives [].
void OrderStore::appendListText(std::string& out) {
    const std::size_t start = out.size();
    // Only a guess for the reservation, so relaxed order is enough: an outdated value costs a
    // reallocation, not a wrong answer.
    const std::size_t expected = lastListBytes_.load(std::memory_order_relaxed);
    // Allows a sixteenth of growth and two bytes for the brackets. After a list of 16000 bytes it
    // reserves 17002 beyond what `out` already holds.
    out.reserve(start + expected + expected / 16 + 2);
    auto reader = db_.reader();
    auto query = reader.prepare("SELECT record FROM " + orders_ + " ORDER BY rowid");
    out += '[';
    bool first = true;
    while (query.step()) {
        if (!first) out += ',';
        first = false;
        out += query.textView(0);
    }
    out += ']';
    // The text that was in `out` before the list is not counted.
    lastListBytes_.store(out.size() - start, std::memory_order_relaxed);
}

// Returns a parsed copy, so edits to it are not saved; change() reads the row again under the lock
// for that.
std::optional<StoredOrder> OrderStore::find(std::string_view id) {
    auto reader = db_.reader();
    auto query = reader.prepare("SELECT record, choices, terms FROM " + orders_ + " WHERE id = ?");
    if (!query.bind(1, id).step()) return std::nullopt;
    return StoredOrder{Json::parse(query.text(0)),
                       PatientChoices::fromJson(Json::parse(query.text(1))),
                       InquiryServiceTerms::fromJson(Json::parse(query.text(2)))};
}

bool OrderStore::isEmpty() {
    auto reader = db_.reader();
    return !reader.prepare("SELECT 1 FROM " + orders_ + " LIMIT 1").step();
}

// Builds the record without touching the database, which lets seedOrders make and advance orders
// before they are inserted.
Json OrderStore::newRecord(const std::string& id, const PatientChoices& choices) const {
    return kind_ == OrderKind::Agent ? newAgentOrder(id, choices) : newInquiryOrder(id, choices);
}

std::string OrderStore::add(const PatientChoices& choices, const InquiryServiceTerms& terms,
                            std::string_view actor) {
    // Random ids say nothing about how many orders exist and are safe in paths.
    std::string id = randomHex(8);
    // Made before the lock is taken, to keep the locked part short.
    const Json order = newRecord(id, choices);
    auto lock = db_.lock();
    db_.transaction([&] {
        insert(id, order, choices, terms);
        logEvent(id, actor, "created", "");
    });
    return id;
}

// `make` runs inside the transaction with the lock held, so slow work in it holds up other
// writers. Orders are made and inserted one at a time, not all kept in memory.
void OrderStore::addMany(std::size_t count, std::string_view actor,
                         const std::function<MadeOrder(std::size_t)>& make) {
    auto lock = db_.lock();
    db_.transaction([&] {
        for (std::size_t i = 0; i < count; ++i) {
            const MadeOrder made = make(i);
            // The caller must have put the id into the record, as newRecord is given one; a record
            // without it would be stored under an empty id.
            const std::string id = made.stored.order.value("id", "");
            insert(id, made.stored.order, made.stored.choices, made.stored.terms);
            logEvent(id, actor, "created", "");
            for (const auto& [action, detail] : made.changes) logEvent(id, actor, action, detail);
        }
    });
}

void OrderStore::insert(const std::string& id, const Json& order, const PatientChoices& choices,
                        const InquiryServiceTerms& terms) {
    db_.prepare("INSERT INTO " + orders_ +
                " (id, record, choices, terms, created_at) VALUES (?, ?, ?, ?, ?)")
        .bind(1, id)
        .bind(2, order.dump())
        .bind(3, choices.toJson().dump())
        .bind(4, terms.toJson().dump())
        .bind(5, nowMs())
        .run();
}

// Reads, changes and writes the order under one lock, so two staff actions on the same order
// cannot overwrite each other. Returns false, without calling `change`, when no row has the id.
bool OrderStore::change(std::string_view id, std::string_view actor, std::string_view action,
                        const std::function<std::string(StoredOrder&)>& change) {
    auto lock = db_.lock();
    return db_.transaction([&] {
        auto query = db_.prepare("SELECT record, choices, terms FROM " + orders_ + " WHERE id = ?");
        if (!query.bind(1, id).step()) return false;
        StoredOrder stored{Json::parse(query.text(0)),
                           PatientChoices::fromJson(Json::parse(query.text(1))),
                           InquiryServiceTerms::fromJson(Json::parse(query.text(2)))};
        // An exception from here skips both the update and the event below.
        const std::string detail = change(stored);
        // Only the record is written back. Edits the callback makes to the choices or the terms
        // are lost.
        db_.prepare("UPDATE " + orders_ + " SET record = ? WHERE id = ?")
            .bind(1, stored.order.dump())
            .bind(2, id)
            .run();
        logEvent(id, actor, action, detail);
        return true;
    });
}

// Gives the events in the order they were logged, and an empty list for an unknown id.
std::vector<OrderEvent> OrderStore::events(std::string_view id) {
    auto reader = db_.reader();
    // The columns are read by position into OrderEvent, so their order here must match its fields.
    auto query = reader.prepare("SELECT order_id, at_ms, actor, action, detail FROM " + events_ +
                                " WHERE order_id = ? ORDER BY rowid");
    query.bind(1, id);
    std::vector<OrderEvent> events;
    while (query.step())
        events.push_back(
            {query.text(0), query.integer(1), query.text(2), query.text(3), query.text(4)});
    return events;
}

void OrderStore::logEvent(std::string_view id, std::string_view actor, std::string_view action,
                          std::string_view detail) {
    // Uses the writing connection, so that the event belongs to the caller's transaction.
    db_.prepare("INSERT INTO " + events_ +
                " (order_id, at_ms, actor, action, detail) VALUES (?, ?, ?, ?, ?)")
        .bind(1, id)
        .bind(2, nowMs())
        .bind(3, actor)
        .bind(4, action)
        .bind(5, detail)
        .run();
}

}  // namespace agent_backend
