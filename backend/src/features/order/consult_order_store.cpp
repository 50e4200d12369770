/*
 * Stores each order as one JSON record and works out its dates, step and remaining days only when
 * it is listed. Adding writes the bought facts, such as validDays, payment state and start, with
 * placeholder values for the rest. Listing parses each record and passes it through
 * consultOrderAsOf, which overwrites those placeholders for the given day and saves nothing back.
 * The date arithmetic runs on whole day numbers, so a period's end is a plain addition.
 */
#include "features/order/consult_order_store.h"

#include <algorithm>
#include <cstdio>

#include "security/random_text.h"
#include "storage/database.h"
#include "support/fee_text.h"
#include "support/time_text.h"

namespace agent_backend {

// Days from civil, after H. Hinnant's public-domain date algorithms.
std::int64_t dayNumber(const std::string& date) {
    int y = 1970, m = 1, d = 1;
    // Text without three numbers gives day 0, the same as 1970-01-01.
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return 0;
    // Years are counted from March, which puts the leap day last; January and February thus belong
    // to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // For 2024-03-01 this is day 0 of the March-based year; with era 5 and year 24 of the era the
    // result is 730485 + 8766 - 719468 = 19783.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of dayNumber: 19783 becomes 739251, which is era 5 and day 8766 in it, then year 24,
// day 0, and so 2024-03-01 again.
std::string dateOfDay(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return text;
}

Json consultOrderAsOf(Json record, const std::string& today) {
    const std::int64_t now = dayNumber(today);
    std::int64_t first = 0, last = 0;
    bool anyInEffect = false;
    for (Json& purchase : record["orderInfo"]) {
        const int payment = purchase["paymentState"].value("value", 0);
        const std::string start = purchase.value("start", kNoValidityDate);
        // Only a paid purchase with a start date counts towards the order. The others get their
        // dates reset and show the full days bought as remaining.
        if (payment != 2 || start == kNoValidityDate) {
            purchase["activated"] = false;
            purchase["start"] = kNoValidityDate;
            purchase["end"] = kNoValidityDate;
            purchase["remaining"] = std::to_string(purchase.value("validDays", 0));
            continue;
        }
        const std::int64_t from = dayNumber(start);
        const std::int64_t to = from + purchase.value("validDays", 0);
        purchase["activated"] = true;
        purchase["end"] = dateOfDay(to);
        // Counting begins at the later of today and the start. For days 100 to 130, day 110 leaves
        // 20, day 90 leaves 30 and not 40, and day 140 leaves 0.
        purchase["remaining"] = std::to_string(std::max<std::int64_t>(0, to - std::max(now, from)));
        // The order spans from the earliest start to the latest end; the flag lets the first
        // counted purchase replace the initial zeros.
        if (!anyInEffect || from < first) first = from;
        if (!anyInEffect || to > last) last = to;
        anyInEffect = true;
    }
    if (!anyInEffect) {
        record["step"] = 1;
        record["start"] = kNoValidityDate;
        record["end"] = kNoValidityDate;
        record["remaining"] = "0";
    } else {
        record["start"] = dateOfDay(first);
        record["end"] = dateOfDay(last);
        // On the last day itself the order is still in effect with 0 days remaining; it expires
        // the day after.
        record["step"] = last < now ? 4 : 2;
        record["remaining"] = std::to_string(std::max<std::int64_t>(0, last - now));
    }
    record["state"] = record["step"] == 4 ? 1 : 0;
    // validDays is the store's own: the list shows the days as remaining.
    for (Json& purchase : record["orderInfo"]) purchase.erase("validDays");
    return record;
}

ConsultOrderStore::ConsultOrderStore(Database& db) : db_(db) {}

std::vector<Json> ConsultOrderStore::orders(const std::string& today) {
    auto reader = db_.reader();
    auto query = reader.prepare("SELECT record FROM consult_orders ORDER BY rowid");
    std::vector<Json> orders;
    while (query.step()) orders.push_back(consultOrderAsOf(Json::parse(query.text(0)), today));
    return orders;
}

bool ConsultOrderStore::isEmpty() {
    auto reader = db_.reader();
    return !reader.prepare("SELECT 1 FROM consult_orders LIMIT 1").step();
}

std::string ConsultOrderStore::add(const ConsultOrderChoices& c) {
    std::string id = randomHex(8);
    // The patient id is derived from the order id and repeated in each purchase.
    const std::string patientId = "p-" + id;
    Json record = Json::object();
    record["id"] = id;
    record["userName"] = c.userName;
    record["userId"] = c.userId;
    record["patientName"] = c.patientName;
    record["patientId"] = patientId;
    record["step"] = 1;
    record["state"] = 0;
    record["start"] = kNoValidityDate;
    record["end"] = kNoValidityDate;
    record["remaining"] = "0";
    record["disease"] = c.disease;
    record["description"] = c.description;
    Json purchases = Json::array();
    for (const ConsultPurchase& p : c.purchases) {
        Json part = orderPartRecord("co", p.price, p.discount);
        part["activated"] = false;
        part["start"] = p.payment == 2 ? p.start : kNoValidityDate;
        part["end"] = kNoValidityDate;
        part["remaining"] = std::to_string(p.validDays);
        part["patientId"] = patientId;
        part["patientName"] = c.patientName;
        part["age"] = c.age;
        part["sex"] = c.sex;
        part["paymentState"] = paymentStateRecord(p.payment);
        // Kept as a number beside the textual remaining, because listing computes the end date
        // from it.
        part["validDays"] = p.validDays;
        purchases.push_back(std::move(part));
    }
    record["orderInfo"] = std::move(purchases);
    record["resources"] = c.documents;
    auto lock = db_.lock();
    db_.prepare("INSERT INTO consult_orders (id, record, created_at) VALUES (?, ?, ?)")
        .bind(1, id)
        .bind(2, record.dump())
        .bind(3, nowMs())
        .run();
    return id;
}

}  // namespace agent_backend
