// Hospitals, their departments and doctors for the hospital pages. Every
// answer but the department list travels in the secure envelope; the
// department list is plain, as the details page reads it. Covers are stored
// by picture name and answered as addresses at the server's current address.
#include <httplib.h>

#include <memory>

#include "features/hospital/hospital_store.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"
#include "rules/field_limits.h"
#include "support/fee_text.h"
#include "support/picture_address.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// The stored cover name is turned into an address that suits the current request, hence the
// pictures argument. The city id is left out of the answer, so a client editing a hospital does
// not get it from here and can send it empty to keep it.
Json toJson(const Hospital& hospital, const PictureAddresses& pictures) {
    Json json = Json::object();
    json["id"] = hospital.id;
    json["name"] = hospital.fields.name;
    json["areaName"] = hospital.fields.areaName;
    json["address"] = hospital.fields.address;
    json["introduction"] = hospital.fields.introduction;
    json["cover"] = pictures.toAnswer(hospital.fields.cover);
    return json;
}

// The fee is answered both as a number, which an edit sends back, and as display text.
Json toJson(const Doctor& doctor) {
    Json json = Json::object();
    json["id"] = doctor.id;
    json["name"] = doctor.name;
    json["fee"] = doctor.fee;
    json["feeText"] = feeText(doctor.fee);
    return json;
}

// "doctors" is always an array, so a department without doctors carries an empty one rather than
// lacking the key.
Json toJson(const Department& department) {
    Json json = Json::object();
    json["id"] = department.id;
    json["name"] = department.name;
    Json doctors = Json::array();
    for (const Doctor& doctor : department.doctors) doctors.push_back(toJson(doctor));
    json["doctors"] = std::move(doctors);
    return json;
}

// Searches the cities of each province in turn. Only an id listed under "cities" counts, so naming
// a province is not enough unless the same id is also listed as a city.
bool isCity(const GeoArea& geoArea, std::string_view id) {
    for (const Json& province : geoArea.provinces()) {
        for (const Json& city : province["cities"]) {
            if (city["id"] == id) return true;
        }
    }
    return false;
}

// The longest texts of a hospital; the console's form holds the same limits.
constexpr std::size_t kNameChars = agent_rules::kHospitalName;
constexpr std::size_t kAreaChars = agent_rules::kHospitalArea;
constexpr std::size_t kAddressChars = agent_rules::kHospitalAddress;
constexpr std::size_t kIntroductionChars = agent_rules::kHospitalIntroduction;
// These texts spell out the limits as digits, so a change to one of the agent_rules constants
// needs the matching text changed too.
constexpr std::string_view kLongName = "医院名称不能超过50个字";
constexpr std::string_view kLongArea = "院区名称不能超过50个字";
constexpr std::string_view kLongAddress = "医院地址不能超过200个字";
constexpr std::string_view kLongIntroduction = "医院简介不能超过2000个字";
constexpr std::size_t kDepartmentNameChars = agent_rules::kDepartmentName;
constexpr std::size_t kDoctorNameChars = agent_rules::kDoctorName;
constexpr std::string_view kLongDepartmentName = "科室名称不能超过50个字";
constexpr std::string_view kLongDoctorName = "医生姓名不能超过50个字";

// Shared by adding and editing a doctor, so both apply the same rules. An empty name is refused
// before the length is looked at, each with its own message.
std::string requireDoctorName(const Json& body) {
    std::string name = requireFilledText(body, "name", messages::kEmptyDoctorName);
    refuseLongerThan(name, kDoctorNameChars, kLongDoctorName);
    return name;
}

// `creating`: a new hospital must name its city; an edit sends the empty text
// to keep the stored one.
HospitalFields hospitalFields(const Json& body, const GeoArea& geoArea,
                              const PictureAddresses& pictures, bool creating) {
    HospitalFields fields;
    fields.name = requireFilledText(body, "name", messages::kEmptyHospitalName);
    // requireText rather than requireFilledText, because a blank campus is accepted here and
    // replaced below.
    fields.areaName = requireText(body, "areaName");
    // The form sends this campus name for an empty field; other clients get
    // the same.
    if (isBlank(fields.areaName)) fields.areaName = "主院区";
    fields.address = requireFilledText(body, "address", messages::kEmptyHospitalAddress);
    fields.introduction =
        requireFilledText(body, "introduction", messages::kEmptyHospitalIntroduction);
    // The lengths are checked once the texts have been read, so a missing introduction is reported
    // before a name that is too long. The campus is measured after its default has been filled in.
    refuseLongerThan(fields.name, kNameChars, kLongName);
    refuseLongerThan(fields.areaName, kAreaChars, kLongArea);
    refuseLongerThan(fields.address, kAddressChars, kLongAddress);
    refuseLongerThan(fields.introduction, kIntroductionChars, kLongIntroduction);
    // The client sends a picture address and the record keeps the picture name; toJson makes the
    // reverse change with toAnswer.
    fields.cover =
        pictures.toStored(requireFilledText(body, "cover", messages::kEmptyHospitalCover));
    // The key is read with requireText, which leaves the empty text for the branches below to
    // judge.
    fields.geoArea = requireText(body, "geoArea");
    // Empty is an error only when creating. On an edit it passes through to the store's update,
    // which is where the stored city is kept. Any other value must be a known city in both cases.
    if (fields.geoArea.empty()) {
        if (creating) throw ApiError(400, messages::kNoHospitalCity);
    } else if (!isCity(geoArea, fields.geoArea)) {
        throw ApiError(400, messages::kUnknownHospitalCity);
    }
    return fields;
}

// Adding and editing a doctor both come through here, so they hold to the same fee range and
// message.
std::int64_t requireDoctorFee(const Json& body) {
    return requireFee(body, "fee", messages::kBadDoctorFee);
}

// Handlers for the hospital pages. They check the body, call the store, and turn an empty or false
// result into a 404 that says what is missing. In each path the ids count from 1: hospital, then
// department, then doctor. The object keeps a reference to the services, which must outlive it,
// and has its own store on their database.
class HospitalRoutes {
  public:
    explicit HospitalRoutes(BackendServices& services)
        : services_(services), store_(services.database) {}

    // The address helper is made once and used for every row, since it depends on the request and
    // not on the hospital.
    Reply list(const ManagerRequest& request) {
        const PictureAddresses pictures = picturesFor(request);
        Json result = Json::array();
        for (const Hospital& hospital : store_.list()) {
            result.push_back(toJson(hospital, pictures));
        }
        return Reply::ok(std::move(result));
    }

    Reply get(const ManagerRequest& request) {
        return Reply::ok(toJson(existingHospital(request.pathPart(1)), picturesFor(request)));
    }

    // A new hospital is added without departments; these come later through addDepartment. The
    // answer is the record the store returns, so the client learns the new id.
    Reply create(const ManagerRequest& request) {
        const PictureAddresses pictures = picturesFor(request);
        const HospitalFields fields =
            hospitalFields(request.jsonBody(), services_.geoArea, pictures, true);
        return Reply::ok(toJson(store_.add(fields), pictures));
    }

    Reply edit(const ManagerRequest& request) {
        const PictureAddresses pictures = picturesFor(request);
        const std::string id = request.pathPart(1);
        // Called only for its 404: an unknown hospital is reported as such before the body's
        // fields are checked.
        existingHospital(id);
        const HospitalFields fields =
            hospitalFields(request.jsonBody(), services_.geoArea, pictures, false);
        // The hospital may have been removed since the check above, so the result of the update
        // still counts.
        if (!store_.update(id, fields)) throw ApiError(404, messages::kHospitalNotFound);
        // Reads the record again, so the answer shows what is stored rather than what was sent.
        return Reply::ok(toJson(existingHospital(id), pictures));
    }

    Reply remove(const ManagerRequest& request) {
        if (!store_.remove(request.pathPart(1))) throw ApiError(404, messages::kHospitalNotFound);
        return Reply::deleted();
    }

    // The id in the path is the hospital's, although the path begins with "department". An empty
    // optional means there is no such hospital and gives 404; a hospital without departments gives
    // an empty array.
    Reply departments(const ManagerRequest& request) {
        const auto departments = store_.departments(request.pathPart(1));
        if (!departments) throw ApiError(404, messages::kHospitalNotFound);
        Json result = Json::array();
        for (const Department& department : *departments) result.push_back(toJson(department));
        return Reply::ok(std::move(result));
    }

    // The name is checked before the store is asked, so an empty name gets a 400 even when the
    // hospital does not exist.
    Reply addDepartment(const ManagerRequest& request) {
        const std::string name =
            requireFilledText(request.jsonBody(), "name", messages::kEmptyDepartmentName);
        refuseLongerThan(name, kDepartmentNameChars, kLongDepartmentName);
        const auto department = store_.addDepartment(request.pathPart(1), name);
        if (!department) throw ApiError(404, messages::kHospitalNotFound);
        return Reply::ok(toJson(*department));
    }

    // A department that still has doctors is refused with 400, so they have to be removed first.
    // NotFound leaves the switch for the throw below, which works out whether the hospital or the
    // department is missing.
    Reply removeDepartment(const ManagerRequest& request) {
        const std::string hospitalId = request.pathPart(1);
        switch (store_.removeDepartment(hospitalId, request.pathPart(2))) {
            case HospitalStore::Removal::Removed:
                return Reply::deleted();
            case HospitalStore::Removal::HasDoctors:
                throw ApiError(400, messages::kDepartmentHasDoctors);
            case HospitalStore::Removal::NotFound:
                break;
        }
        throw ApiError(404, notFoundMessage(hospitalId, messages::kDepartmentNotFound));
    }

    // Name and fee are checked first, so a bad fee is answered with 400 even if the department is
    // gone. The store returns nothing when the hospital or the department is missing, and
    // notFoundMessage tells the two apart.
    Reply addDoctor(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string name = requireDoctorName(body);
        const std::int64_t fee = requireDoctorFee(body);
        const std::string hospitalId = request.pathPart(1);
        const auto doctor = store_.addDoctor(hospitalId, request.pathPart(2), name, fee);
        if (!doctor) {
            throw ApiError(404, notFoundMessage(hospitalId, messages::kDepartmentNotFound));
        }
        return Reply::ok(toJson(*doctor));
    }

    Reply editDoctor(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string name = requireDoctorName(body);
        const std::int64_t fee = requireDoctorFee(body);
        const std::string hospitalId = request.pathPart(1);
        const std::string departmentId = request.pathPart(2);
        const std::string doctorId = request.pathPart(3);
        // The store is given all three ids, and a false result does not say which one failed;
        // doctorNotFoundMessage finds that out afterwards.
        if (!store_.updateDoctor(hospitalId, departmentId, doctorId, name, fee)) {
            throw ApiError(404, doctorNotFoundMessage(hospitalId, departmentId));
        }
        // The answer is put together from the path's id and the checked values, without reading
        // the doctor back. A field added to Doctor must be filled in here as well.
        return Reply::ok(toJson(Doctor{doctorId, name, fee}));
    }

    Reply removeDoctor(const ManagerRequest& request) {
        const std::string hospitalId = request.pathPart(1);
        const std::string departmentId = request.pathPart(2);
        if (!store_.removeDoctor(hospitalId, departmentId, request.pathPart(3))) {
            throw ApiError(404, doctorNotFoundMessage(hospitalId, departmentId));
        }
        return Reply::deleted();
    }

  private:
    // Made afresh for each request because the addresses it writes depend on that request.
    PictureAddresses picturesFor(const ManagerRequest& request) const {
        return PictureAddresses(services_.images, request.http);
    }

    // Returns the hospital by value or throws the 404, so callers need no empty case.
    Hospital existingHospital(const std::string& id) {
        auto hospital = store_.find(id);
        if (!hospital) throw ApiError(404, messages::kHospitalNotFound);
        return std::move(*hospital);
    }

    // Names the first missing link of the path, so that a stale page learns
    // that its hospital is gone rather than one of its departments.
    std::string_view notFoundMessage(const std::string& hospitalId, std::string_view otherwise) {
        return store_.find(hospitalId) ? otherwise : messages::kHospitalNotFound;
    }

    // Runs only after a doctor could not be changed or removed, and goes down the path from the
    // top. A missing hospital is named first, then a department not in its list; if both are
    // there, the doctor is what is missing.
    std::string_view doctorNotFoundMessage(const std::string& hospitalId,
                                           const std::string& departmentId) {
        if (!store_.find(hospitalId)) return messages::kHospitalNotFound;
        const auto departments = store_.departments(hospitalId);
        for (const Department& department : *departments) {
            if (department.id == departmentId) return messages::kDoctorNotFound;
        }
        return messages::kDepartmentNotFound;
    }

    BackendServices& services_;
    HospitalStore store_;
};

}  // namespace

// One shared HospitalRoutes object serves every path. The patterns follow a rule: adding uses Put
// and ends with "/", while editing and removing end with the id of the thing changed.
void addHospitalRoutes(Router& router, BackendServices& services) {
    auto routes = router.bind(std::make_shared<HospitalRoutes>(services));
    // Gives these routes one setting, sealing the answer, so that a new route added through it
    // cannot leave it out.
    const auto secured = [&](Method method, const std::string& pattern,
                             BoundRoutes<HospitalRoutes>::Handler handler) {
        routes.secured(method, pattern, Router::Sealed::Answer, handler);
    };
    const std::string& id = kIdPattern;
    secured(Method::Get, "hospital/", &HospitalRoutes::list);
    secured(Method::Get, "hospital/" + id, &HospitalRoutes::get);
    secured(Method::Put, "hospital/", &HospitalRoutes::create);
    secured(Method::Post, "hospital/" + id, &HospitalRoutes::edit);
    secured(Method::Delete, "hospital/" + id, &HospitalRoutes::remove);
    // Bound with manager instead of the helper above, because this one answer goes out unsealed.
    routes.manager(Method::Get, "department/" + id + "/doctors", &HospitalRoutes::departments);
    secured(Method::Put, "department/" + id + "/", &HospitalRoutes::addDepartment);
    secured(Method::Delete, "department/" + id + "/" + id, &HospitalRoutes::removeDepartment);
    // The order of the ids is what the handlers rely on: hospital first, department second, and on
    // the next two paths the doctor third.
    secured(Method::Put, "doctor/" + id + "/" + id + "/", &HospitalRoutes::addDoctor);
    secured(Method::Post, "doctor/" + id + "/" + id + "/" + id, &HospitalRoutes::editDoctor);
    secured(Method::Delete, "doctor/" + id + "/" + id + "/" + id, &HospitalRoutes::removeDoctor);
}

}  // namespace agent_backend
