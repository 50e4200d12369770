// Hospitals with their departments and doctors. A department belongs to one
// hospital and a doctor to one department; every call that names a child also
// names its parents and finds nothing when they do not belong together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace agent_backend {

class Database;

struct HospitalFields {
    std::string name;
    std::string areaName;
    std::string address;
    std::string introduction;
    std::string cover;
    std::string geoArea;  // a city id of the province and city list
};

struct Hospital {
    std::string id;
    HospitalFields fields;
};

struct Doctor {
    std::string id;
    std::string name;
    std::int64_t fee = 0;  // hundredths of a yuan
};

struct Department {
    std::string id;
    std::string name;
    std::vector<Doctor> doctors;
};

class HospitalStore {
  public:
    explicit HospitalStore(Database& db);

    // In creation order.
    std::vector<Hospital> list();
    std::optional<Hospital> find(std::string_view id);
    bool isEmpty();

    Hospital add(const HospitalFields& fields);
    // Adds a hospital with its departments and their doctors at once (one
    // transaction); the ids of the given records are replaced by new ones.
    Hospital add(const HospitalFields& fields, std::vector<Department>& departments);
    // Adds the hospitals `make` returns for 0 to count - 1 (fields and
    // departments, ids given here) in one transaction.
    using MadeHospital = std::pair<HospitalFields, std::vector<Department>>;
    void addMany(std::size_t count, const std::function<MadeHospital(std::size_t)>& make);
    // An empty geoArea keeps the stored one. False for an unknown id.
    bool update(std::string_view id, const HospitalFields& fields);
    // Removes its departments and doctors too. False for an unknown id.
    bool remove(std::string_view id);

    // The hospital's departments with their doctors, both in creation order;
    // nullopt for an unknown hospital.
    std::optional<std::vector<Department>> departments(std::string_view hospitalId);
    // nullopt for an unknown hospital.
    std::optional<Department> addDepartment(std::string_view hospitalId, std::string_view name);

    enum class Removal { Removed, NotFound, HasDoctors };
    Removal removeDepartment(std::string_view hospitalId, std::string_view departmentId);

    // nullopt when the department is unknown or not the hospital's.
    std::optional<Doctor> addDoctor(std::string_view hospitalId, std::string_view departmentId,
                                    std::string_view name, std::int64_t fee);
    // False when the doctor is unknown or not in that department of that hospital.
    bool updateDoctor(std::string_view hospitalId, std::string_view departmentId,
                      std::string_view doctorId, std::string_view name, std::int64_t fee);
    bool removeDoctor(std::string_view hospitalId, std::string_view departmentId,
                      std::string_view doctorId);

  private:
    // These expect the caller to hold the database lock.
    void insertHospital(const Hospital& hospital);
    // Gives the hospital and its departments and doctors new ids and inserts them.
    Hospital insertTree(const HospitalFields& fields, std::vector<Department>& departments);
    void insertDepartment(std::string_view hospitalId, const Department& department);
    void insertDoctor(std::string_view departmentId, const Doctor& doctor);
    bool departmentBelongs(std::string_view hospitalId, std::string_view departmentId);

    Database& db_;
};

}  // namespace agent_backend
