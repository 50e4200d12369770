/*
 * Stores the three kinds of catalogue row, each in its own table: goods, consultation packages and
 * inquiry-duration services. Each kind has the same set of operations, in which lists and lookups
 * use a reader and writes take the database lock. Updates, switches and removals report through
 * changed() whether a row had the id, which the routes turn into a 404 when none did. Rows are
 * read by position, so a table's column list and its read function must change together. The fixed
 * charging plans and service types are kept here in code, not in the database.
 */
#include "features/goods/goods_store.h"

#include "security/random_text.h"
#include "storage/database.h"

namespace agent_backend {
namespace {

// The order is a contract with readGoods(), which reads columns 0 to 6 by number.
constexpr std::string_view kGoodsColumns =
    "id, type, name, fee, discount, secondary_discount, enabled";
// Read by readConsultGoods(). There is no type column here, so the indexes after the id are one
// lower than for goods.
constexpr std::string_view kConsultColumns =
    "id, name, fee, discount, secondary_discount, duration_of_day, enabled";
// Read by readInquiryDurationService(), whose nested values follow the field order of
// InquiryDurationFields.
constexpr std::string_view kInquiryColumns =
    "id, name, hour_fee, hour_start, step1_fee, step2_fee, step3_fee, plan, type, enabled";

// The columns read through this are written from int fields by this store, so the narrowing loses
// nothing. Fees are read as 64-bit values instead.
int whole(const Statement& row, int column) {
    return static_cast<int>(row.integer(column));
}

Goods readGoods(const Statement& row) {
    return Goods{row.text(0),
                 whole(row, 1),
                 {row.text(2), row.integer(3), whole(row, 4), whole(row, 5)},
                 row.integer(6) != 0};
}

// The double braces mirror the types: the inner group is the shared GoodsFields, and the duration
// follows it inside ConsultGoodsFields.
ConsultGoods readConsultGoods(const Statement& row) {
    return ConsultGoods{
        row.text(0),
        {{row.text(1), row.integer(2), whole(row, 3), whole(row, 4)}, whole(row, 5)},
        row.integer(6) != 0};
}

InquiryDurationService readInquiryDurationService(const Statement& row) {
    return InquiryDurationService{row.text(0),
                                  {row.text(1), row.integer(2), whole(row, 3), row.integer(4),
                                   row.integer(5), row.integer(6), whole(row, 7), whole(row, 8)},
                                  row.integer(9) != 0};
}

// The parts are joined into the SQL unescaped, so pass constants only and bind values to a "?" in
// rest. For example, rest "WHERE id = ?" on goods gives "SELECT id, type, ... FROM goods WHERE id
// = ?".
std::string select(std::string_view columns, std::string_view table, std::string_view rest) {
    return "SELECT " + std::string(columns) + " FROM " + std::string(table) + " " +
           std::string(rest);
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid.
// Service rows store just a plan's index, so renumbering a plan would change what existing rows
// mean.
const std::vector<ChargingPlan>& chargingPlans() {
    static const std::vector<ChargingPlan> plans = {
        {1,
         "起始小时数内免费；之后每满1小时收取每小时费用，不足1小时的部分按所处阶段收费"
         "（0至20分钟第一阶段，20至40分钟第二阶段，40至60分钟第三阶段）"},
        {2, "自开始问诊起按小时收费：每满1小时收取每小时费用，不足1小时的部分按所处阶段收费"},
        {3, "起始小时数内一次性收取每小时费用；超出部分每20分钟依次累加第一、第二、第三阶段费用"},
    };
    return plans;
}

// Searches by the plan's own index, not by its position in the list: 1 finds the first plan, while
// 0 and 4 find nothing.
std::optional<ChargingPlan> chargingPlan(int index) {
    for (const ChargingPlan& plan : chargingPlans()) {
        if (plan.index == index) return plan;
    }
    return std::nullopt;
}

// The two known types are 1 and 2; any other value gives an empty result, which lets a caller use
// this as a check.
std::optional<InquiryDurationType> inquiryDurationType(int value) {
    if (value == 1) return InquiryDurationType{1, "代办"};
    if (value == 2) return InquiryDurationType{2, "问诊"};
    return std::nullopt;
}

GoodsStore::GoodsStore(Database& db) : db_(db) {}

// Counts the rows touched by the latest write, so call it right after that write and with the lock
// still held, or another write's count could be read. A row rewritten with the same values still
// counts, as SQLite counts matched rows.
bool GoodsStore::changed() {
    return db_.changes() > 0;
}

std::vector<Goods> GoodsStore::goods(int type) {
    auto reader = db_.reader();
    // With type 0 the first condition holds for every row and the filter drops out; with type 2 it
    // fails and only rows of type 2 remain. Sorting by rowid lists goods in the order they were
    // added, not by their generated ids.
    auto query =
        reader.prepare(select(kGoodsColumns, "goods", "WHERE ? = 0 OR type = ? ORDER BY rowid"));
    // The same value is bound twice, once for the test against 0 and once for the comparison.
    query.bind(1, std::int64_t{type}).bind(2, std::int64_t{type});
    std::vector<Goods> list;
    while (query.step()) list.push_back(readGoods(query));
    return list;
}

std::optional<Goods> GoodsStore::findGoods(std::string_view id) {
    auto reader = db_.reader();
    auto query = reader.prepare(select(kGoodsColumns, "goods", "WHERE id = ?"));
    if (!query.bind(1, id).step()) return std::nullopt;
    return readGoods(query);
}

// Neither the type nor the ranges are checked here; the routes do that before calling.
Goods GoodsStore::addGoods(int type, const GoodsFields& fields, bool enabled) {
    // The id is made here and not by the database, so the returned value is complete without
    // reading the row back.
    Goods goods{newRecordId(), type, fields, enabled};
    auto lock = db_.lock();
    db_.prepare(
           "INSERT INTO goods (id, type, name, fee, discount, secondary_discount, enabled) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, goods.id)
        .bind(2, std::int64_t{type})
        .bind(3, fields.name)
        .bind(4, fields.fee)
        .bind(5, std::int64_t{fields.discount})
        .bind(6, std::int64_t{fields.secondaryDiscount})
        .bind(7, std::int64_t{enabled})
        .run();
    return goods;
}

// Leaves the type and the enabled flag as they are: the flag has its own method, and a type is
// fixed at creation.
bool GoodsStore::updateGoods(std::string_view id, const GoodsFields& fields) {
    auto lock = db_.lock();
    db_.prepare(
           "UPDATE goods SET name = ?, fee = ?, discount = ?, secondary_discount = ? "
           "WHERE id = ?")
        .bind(1, fields.name)
        .bind(2, fields.fee)
        .bind(3, std::int64_t{fields.discount})
        .bind(4, std::int64_t{fields.secondaryDiscount})
        .bind(5, id)
        .run();
    return changed();
}

// True means the row exists, not that its state differed: switching on goods that are already on
// is still a success.
bool GoodsStore::setGoodsEnabled(std::string_view id, bool enabled) {
    auto lock = db_.lock();
    db_.prepare("UPDATE goods SET enabled = ? WHERE id = ?")
        .bind(1, std::int64_t{enabled})
        .bind(2, id)
        .run();
    return changed();
}

// Deletes the row for good, so a second removal of the same id returns false.
bool GoodsStore::removeGoods(std::string_view id) {
    auto lock = db_.lock();
    db_.prepare("DELETE FROM goods WHERE id = ?").bind(1, id).run();
    return changed();
}

std::vector<ConsultGoods> GoodsStore::consultGoods() {
    auto reader = db_.reader();
    // Rowid order again, so packages keep their place in the list when they are edited.
    auto query = reader.prepare(select(kConsultColumns, "consult_goods", "ORDER BY rowid"));
    std::vector<ConsultGoods> list;
    while (query.step()) list.push_back(readConsultGoods(query));
    return list;
}

// Empty when no package has the id, which includes one removed since the caller last saw it.
std::optional<ConsultGoods> GoodsStore::findConsultGoods(std::string_view id) {
    auto reader = db_.reader();
    auto query = reader.prepare(select(kConsultColumns, "consult_goods", "WHERE id = ?"));
    if (!query.bind(1, id).step()) return std::nullopt;
    return readConsultGoods(query);
}

ConsultGoods GoodsStore::addConsultGoods(const ConsultGoodsFields& fields, bool enabled) {
    // Holds copies of the fields, so the result does not depend on the caller's object.
    ConsultGoods goods{newRecordId(), fields, enabled};
    auto lock = db_.lock();
    db_.prepare(
           "INSERT INTO consult_goods (id, name, fee, discount, secondary_discount, "
           "duration_of_day, enabled) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, goods.id)
        .bind(2, fields.goods.name)
        .bind(3, fields.goods.fee)
        .bind(4, std::int64_t{fields.goods.discount})
        .bind(5, std::int64_t{fields.goods.secondaryDiscount})
        .bind(6, std::int64_t{fields.durationOfDay})
        .bind(7, std::int64_t{enabled})
        .run();
    return goods;
}

// Writes every field, the duration included, so the caller must pass the full set. The enabled
// flag is untouched.
bool GoodsStore::updateConsultGoods(std::string_view id, const ConsultGoodsFields& fields) {
    auto lock = db_.lock();
    db_.prepare(
           "UPDATE consult_goods SET name = ?, fee = ?, discount = ?, secondary_discount = ?, "
           "duration_of_day = ? WHERE id = ?")
        .bind(1, fields.goods.name)
        .bind(2, fields.goods.fee)
        .bind(3, std::int64_t{fields.goods.discount})
        .bind(4, std::int64_t{fields.goods.secondaryDiscount})
        .bind(5, std::int64_t{fields.durationOfDay})
        .bind(6, id)
        .run();
    return changed();
}

// Touches the flag alone, so switching a package off and on again keeps its price and duration.
bool GoodsStore::setConsultGoodsEnabled(std::string_view id, bool enabled) {
    auto lock = db_.lock();
    db_.prepare("UPDATE consult_goods SET enabled = ? WHERE id = ?")
        .bind(1, std::int64_t{enabled})
        .bind(2, id)
        .run();
    return changed();
}

bool GoodsStore::removeConsultGoods(std::string_view id) {
    auto lock = db_.lock();
    db_.prepare("DELETE FROM consult_goods WHERE id = ?").bind(1, id).run();
    return changed();
}

std::vector<InquiryDurationService> GoodsStore::inquiryDurationServices() {
    auto reader = db_.reader();
    auto query =
        reader.prepare(select(kInquiryColumns, "inquiry_duration_services", "ORDER BY rowid"));
    std::vector<InquiryDurationService> list;
    while (query.step()) list.push_back(readInquiryDurationService(query));
    return list;
}

std::optional<InquiryDurationService> GoodsStore::findInquiryDurationService(std::string_view id) {
    auto reader = db_.reader();
    auto query =
        reader.prepare(select(kInquiryColumns, "inquiry_duration_services", "WHERE id = ?"));
    if (!query.bind(1, id).step()) return std::nullopt;
    return readInquiryDurationService(query);
}

// The plan and type are stored as given. Whether they exist is for the caller to check, with
// chargingPlan() and inquiryDurationType().
InquiryDurationService GoodsStore::addInquiryDurationService(const InquiryDurationFields& f,
                                                             bool enabled) {
    InquiryDurationService service{newRecordId(), f, enabled};
    auto lock = db_.lock();
    db_.prepare(
           "INSERT INTO inquiry_duration_services (id, name, hour_fee, hour_start, step1_fee, "
           "step2_fee, step3_fee, plan, type, enabled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, service.id)
        .bind(2, f.name)
        .bind(3, f.hourFee)
        .bind(4, std::int64_t{f.hourStart})
        .bind(5, f.step1AppendFee)
        .bind(6, f.step2AppendFee)
        .bind(7, f.step3AppendFee)
        .bind(8, std::int64_t{f.plan})
        .bind(9, std::int64_t{f.type})
        .bind(10, std::int64_t{enabled})
        .run();
    return service;
}

// Replaces the plan and type along with the fees, so unlike goods a service can change its type
// later. The id is the ninth and last parameter, because WHERE follows the eight assignments.
bool GoodsStore::updateInquiryDurationService(std::string_view id, const InquiryDurationFields& f) {
    auto lock = db_.lock();
    db_.prepare(
           "UPDATE inquiry_duration_services SET name = ?, hour_fee = ?, hour_start = ?, "
           "step1_fee = ?, step2_fee = ?, step3_fee = ?, plan = ?, type = ? WHERE id = ?")
        .bind(1, f.name)
        .bind(2, f.hourFee)
        .bind(3, std::int64_t{f.hourStart})
        .bind(4, f.step1AppendFee)
        .bind(5, f.step2AppendFee)
        .bind(6, f.step3AppendFee)
        .bind(7, std::int64_t{f.plan})
        .bind(8, std::int64_t{f.type})
        .bind(9, id)
        .run();
    return changed();
}

// Same contract as the other two switches: false means no service has the id.
bool GoodsStore::setInquiryDurationServiceEnabled(std::string_view id, bool enabled) {
    auto lock = db_.lock();
    db_.prepare("UPDATE inquiry_duration_services SET enabled = ? WHERE id = ?")
        .bind(1, std::int64_t{enabled})
        .bind(2, id)
        .run();
    return changed();
}

bool GoodsStore::removeInquiryDurationService(std::string_view id) {
    auto lock = db_.lock();
    db_.prepare("DELETE FROM inquiry_duration_services WHERE id = ?").bind(1, id).run();
    return changed();
}

// True when none of the three tables has a row, whether on sale or not. seedDemoGoods() relies on
// this to leave an existing catalogue alone.
bool GoodsStore::isEmpty() {
    auto reader = db_.reader();
    // LIMIT applies to the whole union, so the first row found in any table ends the search; no
    // row at all makes step() false.
    return !reader
                .prepare(
                    "SELECT 1 FROM goods UNION ALL SELECT 1 FROM consult_goods "
                    "UNION ALL SELECT 1 FROM inquiry_duration_services LIMIT 1")
                .step();
}

}  // namespace agent_backend
