/*
 * Stores hospitals, departments and doctors in three tables linked by parent ids. Writes go
 * through the shared db_ while its lock is held, with a transaction where a whole tree is inserted
 * or a department is removed; plain queries take a reader instead. The insert helpers and
 * departmentBelongs take no lock themselves, so a public method must lock before calling them.
 * Calls that add whole trees meet in insertTree, which gives out the ids and inserts parents
 * before children.
 */
#include "features/hospital/hospital_store.h"

#include "security/random_text.h"
#include "storage/database.h"

namespace agent_backend {
namespace {

constexpr std::string_view kHospitalColumns =
    "id, name, area_name, address, introduction, cover, geo_area";

// Reads by position, so kHospitalColumns and the members of HospitalFields must keep the same
// order. All values are strings, so a swap would still compile and put, say, the address into the
// introduction.
Hospital readHospital(const Statement& row) {
    return Hospital{row.text(0),
                    {row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.text(6)}};
}

}  // namespace

HospitalStore::HospitalStore(Database& db) : db_(db) {}

std::vector<Hospital> HospitalStore::list() {
    auto reader = db_.reader();
    auto query = reader.prepare("SELECT " + std::string(kHospitalColumns) +
                                " FROM hospitals ORDER BY rowid");
    std::vector<Hospital> hospitals;
    while (query.step()) hospitals.push_back(readHospital(query));
    return hospitals;
}

std::optional<Hospital> HospitalStore::find(std::string_view id) {
    auto reader = db_.reader();
    auto query =
        reader.prepare("SELECT " + std::string(kHospitalColumns) + " FROM hospitals WHERE id = ?");
    if (!query.bind(1, id).step()) return std::nullopt;
    return readHospital(query);
}

bool HospitalStore::isEmpty() {
    auto reader = db_.reader();
    // LIMIT 1 stops at the first row, so a full table costs no more than one hospital.
    return !reader.prepare("SELECT 1 FROM hospitals LIMIT 1").step();
}

void HospitalStore::insertHospital(const Hospital& hospital) {
    const HospitalFields& fields = hospital.fields;
    db_.prepare(
           "INSERT INTO hospitals (id, name, area_name, address, introduction, cover, geo_area) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, hospital.id)
        .bind(2, fields.name)
        .bind(3, fields.areaName)
        .bind(4, fields.address)
        .bind(5, fields.introduction)
        .bind(6, fields.cover)
        .bind(7, fields.geoArea)
        .run();
}

// Does not check hospitalId: addDepartment looks it up first, and insertTree has just inserted it.
// The department's doctors are not inserted here.
void HospitalStore::insertDepartment(std::string_view hospitalId, const Department& department) {
    db_.prepare("INSERT INTO departments (id, hospital_id, name) VALUES (?, ?, ?)")
        .bind(1, department.id)
        .bind(2, hospitalId)
        .bind(3, department.name)
        .run();
}

void HospitalStore::insertDoctor(std::string_view departmentId, const Doctor& doctor) {
    db_.prepare("INSERT INTO doctors (id, department_id, name, fee) VALUES (?, ?, ?, ?)")
        .bind(1, doctor.id)
        .bind(2, departmentId)
        .bind(3, doctor.name)
        .bind(4, doctor.fee)
        .run();
}

Hospital HospitalStore::add(const HospitalFields& fields) {
    Hospital hospital{newRecordId(), fields};
    auto lock = db_.lock();
    insertHospital(hospital);
    return hospital;
}

Hospital HospitalStore::add(const HospitalFields& fields, std::vector<Department>& departments) {
    auto lock = db_.lock();
    // A failure halfway must not leave a hospital with only some of its departments, so the whole
    // tree is one transaction.
    return db_.transaction([&] { return insertTree(fields, departments); });
}

void HospitalStore::addMany(std::size_t count,
                            const std::function<MadeHospital(std::size_t)>& make) {
    auto lock = db_.lock();
    // make runs with the lock held and inside the transaction, so slow work in it holds up other
    // writers.
    db_.transaction([&] {
        for (std::size_t i = 0; i < count; ++i) {
            auto [fields, departments] = make(i);
            insertTree(fields, departments);
        }
    });
}

Hospital HospitalStore::insertTree(const HospitalFields& fields,
                                   std::vector<Department>& departments) {
    Hospital hospital{newRecordId(), fields};
    // The ids are set in the caller's vector before the first insert, so the caller's records
    // carry the new ids even if an insert then throws.
    for (Department& department : departments) {
        department.id = newRecordId();
        for (Doctor& doctor : department.doctors) doctor.id = newRecordId();
    }
    insertHospital(hospital);
    // A department row names its hospital's id and a doctor row its department's, so each parent
    // goes in before its children.
    for (const Department& department : departments) {
        insertDepartment(hospital.id, department);
        for (const Doctor& doctor : department.doctors) insertDoctor(department.id, doctor);
    }
    return hospital;
}

bool HospitalStore::update(std::string_view id, const HospitalFields& fields) {
    auto lock = db_.lock();
    // geoArea is bound twice, as 6 for the test and as 7 for the new value, which moves the id to
    // 8. With an empty geoArea the CASE writes the stored value back; the other five fields are
    // overwritten even when empty.
    db_.prepare(
           "UPDATE hospitals SET name = ?, area_name = ?, address = ?, introduction = ?, "
           "cover = ?, geo_area = CASE WHEN ? = '' THEN geo_area ELSE ? END WHERE id = ?")
        .bind(1, fields.name)
        .bind(2, fields.areaName)
        .bind(3, fields.address)
        .bind(4, fields.introduction)
        .bind(5, fields.cover)
        .bind(6, fields.geoArea)
        .bind(7, fields.geoArea)
        .bind(8, id)
        .run();
    // Zero means the WHERE matched no hospital. The count is read while the lock is still held, or
    // another write could replace it.
    return db_.changes() > 0;
}

bool HospitalStore::remove(std::string_view id) {
    auto lock = db_.lock();
    db_.prepare("DELETE FROM hospitals WHERE id = ?").bind(1, id).run();
    return db_.changes() > 0;
}

std::optional<std::vector<Department>> HospitalStore::departments(std::string_view hospitalId) {
    auto reader = db_.reader();
    // Tells an unknown hospital (nullopt) from one without departments (an empty vector); the join
    // below returns no rows for either.
    if (!reader.prepare("SELECT 1 FROM hospitals WHERE id = ?").bind(1, hospitalId).step()) {
        return std::nullopt;
    }
    // The LEFT JOIN keeps a department without doctors as one row with null doctor columns.
    // Ordering by d.rowid first keeps the rows of one department together, which the grouping
    // below depends on.
    auto query = reader.prepare(
        "SELECT d.id, d.name, o.id, o.name, o.fee FROM departments d "
        "LEFT JOIN doctors o ON o.department_id = d.id "
        "WHERE d.hospital_id = ? ORDER BY d.rowid, o.rowid");
    query.bind(1, hospitalId);
    std::vector<Department> departments;
    while (query.step()) {
        // A new department starts where the id changes. Rows (A, 1), (A, 2), (B, null) give A with
        // two doctors and B with none.
        if (departments.empty() || departments.back().id != query.text(0)) {
            departments.push_back(Department{query.text(0), query.text(1), {}});
        }
        if (auto doctorId = query.optionalText(2)) {
            departments.back().doctors.push_back(
                Doctor{std::move(*doctorId), query.text(3), query.integer(4)});
        }
    }
    return departments;
}

std::optional<Department> HospitalStore::addDepartment(std::string_view hospitalId,
                                                       std::string_view name) {
    Department department{newRecordId(), std::string(name), {}};
    auto lock = db_.lock();
    // The check and the insert share one lock, so no other writer that takes it can remove the
    // hospital in between.
    if (!db_.prepare("SELECT 1 FROM hospitals WHERE id = ?").bind(1, hospitalId).step()) {
        return std::nullopt;
    }
    insertDepartment(hospitalId, department);
    return department;
}

// Matches both ids, so an existing department named under the wrong hospital counts as absent.
bool HospitalStore::departmentBelongs(std::string_view hospitalId, std::string_view departmentId) {
    return db_.prepare("SELECT 1 FROM departments WHERE id = ? AND hospital_id = ?")
        .bind(1, departmentId)
        .bind(2, hospitalId)
        .step();
}

HospitalStore::Removal HospitalStore::removeDepartment(std::string_view hospitalId,
                                                       std::string_view departmentId) {
    auto lock = db_.lock();
    return db_.transaction([&] {
        // Ownership is checked first, so another hospital's department gives NotFound whether or
        // not it has doctors.
        if (!departmentBelongs(hospitalId, departmentId)) return Removal::NotFound;
        if (db_.prepare("SELECT 1 FROM doctors WHERE department_id = ? LIMIT 1")
                .bind(1, departmentId)
                .step()) {
            return Removal::HasDoctors;
        }
        db_.prepare("DELETE FROM departments WHERE id = ?").bind(1, departmentId).run();
        return Removal::Removed;
    });
}

std::optional<Doctor> HospitalStore::addDoctor(std::string_view hospitalId,
                                               std::string_view departmentId, std::string_view name,
                                               std::int64_t fee) {
    Doctor doctor{newRecordId(), std::string(name), fee};
    auto lock = db_.lock();
    if (!departmentBelongs(hospitalId, departmentId)) return std::nullopt;
    insertDoctor(departmentId, doctor);
    return doctor;
}

bool HospitalStore::updateDoctor(std::string_view hospitalId, std::string_view departmentId,
                                 std::string_view doctorId, std::string_view name,
                                 std::int64_t fee) {
    auto lock = db_.lock();
    // The subquery checks the hospital within the update itself, so no departmentBelongs call or
    // transaction is needed. Unless all three ids fit together, no row changes.
    db_.prepare(
           "UPDATE doctors SET name = ?, fee = ? WHERE id = ? AND department_id = ? AND "
           "department_id IN (SELECT id FROM departments WHERE hospital_id = ?)")
        .bind(1, name)
        .bind(2, fee)
        .bind(3, doctorId)
        .bind(4, departmentId)
        .bind(5, hospitalId)
        .run();
    return db_.changes() > 0;
}

bool HospitalStore::removeDoctor(std::string_view hospitalId, std::string_view departmentId,
                                 std::string_view doctorId) {
    auto lock = db_.lock();
    db_.prepare(
           "DELETE FROM doctors WHERE id = ? AND department_id = ? AND "
           "department_id IN (SELECT id FROM departments WHERE hospital_id = ?)")
        .bind(1, doctorId)
        .bind(2, departmentId)
        .bind(3, hospitalId)
        .run();
    return db_.changes() > 0;
}

}  // namespace agent_backend
