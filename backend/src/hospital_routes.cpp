// Hospitals, their departments and doctors for the hospital pages. Every
// answer but the department list travels in the secure envelope; the
// department list is plain, as the details page reads it.
#include <httplib.h>

#include <memory>

#include "api_error.h"
#include "backend_services.h"
#include "fee_text.h"
#include "hospital_store.h"
#include "router.h"
#include "routes.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// 999,999.99 yuan: far above any registration fee, far below overflow.
constexpr std::int64_t kMaxFee = 99'999'999;

// geoArea is left out of this answer. An edit can still keep the stored city by sending an empty
// geoArea, which hospitalFields lets through.
Json toJson(const Hospital& hospital) {
    Json json = Json::object();
    json["id"] = hospital.id;
    json["name"] = hospital.fields.name;
    json["areaName"] = hospital.fields.areaName;
    json["address"] = hospital.fields.address;
    json["introduction"] = hospital.fields.introduction;
    json["cover"] = hospital.fields.cover;
    return json;
}

// The fee goes out twice: as the whole number of hundredths that requireFee takes back, and as
// text for display.
Json toJson(const Doctor& doctor) {
    Json json = Json::object();
    json["id"] = doctor.id;
    json["name"] = doctor.name;
    json["fee"] = doctor.fee;
    json["feeText"] = feeText(doctor.fee);
    return json;
}

Json toJson(const Department& department) {
    Json json = Json::object();
    json["id"] = department.id;
    json["name"] = department.name;
    Json doctors = Json::array();
    for (const Doctor& doctor : department.doctors) doctors.push_back(toJson(doctor));
    json["doctors"] = std::move(doctors);
    return json;
}

// Strips white space from the front until nothing is left or another character stops it, so empty
// text counts as blank. Besides the space it takes the ASCII controls from tab to carriage return
// and the full-width space. A full-width space followed by a newline is blank; a space followed by
// a letter is not.
bool isBlank(std::string_view text) {
    constexpr std::string_view kIdeographicSpace = "\u3000";
    while (!text.empty()) {
        // This space takes three bytes in UTF-8 and is removed as a whole; its first byte alone
        // also begins other characters.
        if (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        } else if (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')) {
            text.remove_prefix(1);
        } else {
            return false;
        }
    }
    return true;
}

// The text is returned as it was sent: blanks around a name are neither refused nor trimmed.
std::string requireFilled(const Json& body, const char* key, std::string_view messageIfBlank) {
    std::string text = requireText(body, key);
    if (isBlank(text)) throw ApiError(400, messageIfBlank);
    return text;
}

// Only the ids of cities are compared, so a province's id does not pass on its own account.
bool isCity(const GeoArea& geoArea, std::string_view id) {
    for (const Json& province : geoArea.provinces()) {
        for (const Json& city : province["cities"]) {
            if (city["id"] == id) return true;
        }
    }
    return false;
}

// `creating`: a new hospital must name its city; an edit sends the empty text
// to keep the stored one.
HospitalFields hospitalFields(const Json& body, const GeoArea& geoArea, bool creating) {
    // The fields are checked in this order and the first bad one throws, so the client sees one
    // message at a time.
    HospitalFields fields;
    fields.name = requireFilled(body, "name", messages::kEmptyHospitalName);
    fields.areaName = requireText(body, "areaName");
    // The form sends this campus name for an empty field; other clients get
    // the same.
    if (isBlank(fields.areaName)) fields.areaName = "主院区";
    fields.address = requireFilled(body, "address", messages::kEmptyHospitalAddress);
    fields.introduction = requireFilled(body, "introduction", messages::kEmptyHospitalIntroduction);
    fields.cover = requireFilled(body, "cover", messages::kEmptyHospitalCover);
    fields.geoArea = requireText(body, "geoArea");
    // Only truly empty text means "keep the stored city". Text made of spaces goes on to isCity
    // like any other id.
    if (fields.geoArea.empty()) {
        if (creating) throw ApiError(400, messages::kNoHospitalCity);
    } else if (!isCity(geoArea, fields.geoArea)) {
        throw ApiError(400, messages::kUnknownHospitalCity);
    }
    return fields;
}

std::int64_t requireFee(const Json& body) {
    const auto it = body.find("fee");
    if (it == body.end() || !it->is_number()) {
        throw ApiError(400, std::string(messages::kBadParameter) + "：fee");
    }
    // Fees are whole hundredths; 200.5 or 1e3 are not fees.
    if (it->is_number_float()) throw ApiError(400, messages::kBadDoctorFee);
    // The JSON library keeps non-negative integers parsed from text as unsigned and negative ones
    // as signed, hence the two branches. The range is tested before the cast, so a value beyond
    // the signed maximum is refused before it could wrap.
    if (it->is_number_unsigned()) {
        const auto fee = it->get<std::uint64_t>();
        if (fee < 1 || fee > static_cast<std::uint64_t>(kMaxFee)) {
            throw ApiError(400, messages::kBadDoctorFee);
        }
        return static_cast<std::int64_t>(fee);
    }
    // A parsed -5 ends up here and fails the lower bound.
    const auto fee = it->get<std::int64_t>();
    if (fee < 1 || fee > kMaxFee) throw ApiError(400, messages::kBadDoctorFee);
    return fee;
}

// A secured answer needs the session's key; checking it before anything
// changes keeps an unpaired session from altering data it then cannot read
// the answer about.
void requirePaired(const ManagerRequest& request) {
    if (!request.session.sharedKey) throw ApiError(403, messages::kNotPaired);
}

// Indexes count the capture groups of the route's pattern from 1, as 0 is the whole match.
// Changing a pattern in addHospitalRoutes means checking the indexes its handler uses.
std::string pathPart(const ManagerRequest& request, std::size_t index) {
    return request.http.matches[index].str();
}

Reply secureWithMessage(Json result, std::string_view message) {
    Reply reply = Reply::secure(std::move(result));
    reply.message = std::string(message);
    return reply;
}

// The handlers share one order: check the pairing where the answer is secured, check the body,
// call the store, then turn what the store reports missing into an ApiError. Nothing about a
// request is kept in the members. services_ is a reference, so the BackendServices must outlive
// this object.
class HospitalRoutes {
  public:
    explicit HospitalRoutes(BackendServices& services)
        : services_(services), store_(services.database) {}

    Reply list(const ManagerRequest& request) {
        requirePaired(request);
        Json result = Json::array();
        for (const Hospital& hospital : store_.list()) result.push_back(toJson(hospital));
        return Reply::secure(std::move(result));
    }

    Reply get(const ManagerRequest& request) {
        requirePaired(request);
        return Reply::secure(toJson(existingHospital(pathPart(request, 1))));
    }

    Reply create(const ManagerRequest& request) {
        requirePaired(request);
        const HospitalFields fields = hospitalFields(request.jsonBody(), services_.geoArea, true);
        return Reply::secure(toJson(store_.add(fields)));
    }

    Reply edit(const ManagerRequest& request) {
        requirePaired(request);
        const std::string id = pathPart(request, 1);
        // Looked up before the body is read, so an unknown id answers 404 even when the body is
        // bad as well.
        existingHospital(id);
        const HospitalFields fields = hospitalFields(request.jsonBody(), services_.geoArea, false);
        // The hospital may have been deleted since the lookup above, so the update's own result is
        // checked too.
        if (!store_.update(id, fields)) throw ApiError(404, messages::kHospitalNotFound);
        return Reply::secure(toJson(existingHospital(id)));
    }

    Reply remove(const ManagerRequest& request) {
        requirePaired(request);
        if (!store_.remove(pathPart(request, 1))) throw ApiError(404, messages::kHospitalNotFound);
        return secureWithMessage(true, messages::kDeleted);
    }

    // There is no pairing check because the answer is plain and needs no shared key. An unknown
    // hospital is a 404, while one without departments gives an empty array.
    Reply departments(const ManagerRequest& request) {
        const auto departments = store_.departments(pathPart(request, 1));
        if (!departments) throw ApiError(404, messages::kHospitalNotFound);
        Json result = Json::array();
        for (const Department& department : *departments) result.push_back(toJson(department));
        return Reply::ok(std::move(result));
    }

    Reply addDepartment(const ManagerRequest& request) {
        requirePaired(request);
        const std::string name =
            requireFilled(request.jsonBody(), "name", messages::kEmptyDepartmentName);
        const auto department = store_.addDepartment(pathPart(request, 1), name);
        if (!department) throw ApiError(404, messages::kHospitalNotFound);
        return Reply::secure(toJson(*department));
    }

    Reply removeDepartment(const ManagerRequest& request) {
        requirePaired(request);
        const std::string hospitalId = pathPart(request, 1);
        // A department that still has doctors is refused with 400, so they have to be removed
        // first. NotFound leaves the switch for the throw below, which works out whether the
        // hospital or the department is missing.
        switch (store_.removeDepartment(hospitalId, pathPart(request, 2))) {
            case HospitalStore::Removal::Removed:
                return secureWithMessage(true, messages::kDeleted);
            case HospitalStore::Removal::HasDoctors:
                throw ApiError(400, messages::kDepartmentHasDoctors);
            case HospitalStore::Removal::NotFound:
                break;
        }
        throw ApiError(404, notFoundMessage(hospitalId, messages::kDepartmentNotFound));
    }

    Reply addDoctor(const ManagerRequest& request) {
        requirePaired(request);
        const Json body = request.jsonBody();
        const std::string name = requireFilled(body, "name", messages::kEmptyDoctorName);
        const std::int64_t fee = requireFee(body);
        const std::string hospitalId = pathPart(request, 1);
        // The name and fee have passed their checks by now, so a bad body is reported before a
        // missing hospital or department.
        const auto doctor = store_.addDoctor(hospitalId, pathPart(request, 2), name, fee);
        if (!doctor) {
            throw ApiError(404, notFoundMessage(hospitalId, messages::kDepartmentNotFound));
        }
        return Reply::secure(toJson(*doctor));
    }

    Reply editDoctor(const ManagerRequest& request) {
        requirePaired(request);
        const Json body = request.jsonBody();
        const std::string name = requireFilled(body, "name", messages::kEmptyDoctorName);
        const std::int64_t fee = requireFee(body);
        const std::string hospitalId = pathPart(request, 1);
        const std::string departmentId = pathPart(request, 2);
        const std::string doctorId = pathPart(request, 3);
        if (!store_.updateDoctor(hospitalId, departmentId, doctorId, name, fee)) {
            throw ApiError(404, doctorNotFoundMessage(hospitalId, departmentId));
        }
        // Built from the values just stored, without a second read. The initializers depend on the
        // order of Doctor's members: id, name, fee.
        return Reply::secure(toJson(Doctor{doctorId, name, fee}));
    }

    Reply removeDoctor(const ManagerRequest& request) {
        requirePaired(request);
        const std::string hospitalId = pathPart(request, 1);
        const std::string departmentId = pathPart(request, 2);
        if (!store_.removeDoctor(hospitalId, departmentId, pathPart(request, 3))) {
            throw ApiError(404, doctorNotFoundMessage(hospitalId, departmentId));
        }
        return secureWithMessage(true, messages::kDeleted);
    }

  private:
    Hospital existingHospital(const std::string& id) {
        auto hospital = store_.find(id);
        if (!hospital) throw ApiError(404, messages::kHospitalNotFound);
        return std::move(*hospital);
    }

    // Names the first missing link of the path, so that a stale page learns
    // that its hospital is gone rather than one of its departments.
    std::string_view notFoundMessage(const std::string& hospitalId, std::string_view otherwise) {
        // The callers come here only after the store has failed, so a successful request does not
        // pay for this lookup.
        return store_.find(hospitalId) ? otherwise : messages::kHospitalNotFound;
    }

    // Follows the path from the hospital down and blames the doctor only when the hospital and
    // department both exist. If a hospital has departments 1 and 2, a path through 9 gets the
    // department message and a path through 2 the doctor message.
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

void addHospitalRoutes(Router& router, BackendServices& services) {
    // Each route's lambda copies this pointer, so the single HospitalRoutes lives on after this
    // function returns, until the last route is gone.
    const auto routes = std::make_shared<HospitalRoutes>(services);
    const auto add = [&](Method method, const std::string& pattern,
                         Reply (HospitalRoutes::*handler)(const ManagerRequest&)) {
        router.managerRoute(method, pattern, [routes, handler](const ManagerRequest& request) {
            return ((*routes).*handler)(request);
        });
    };
    // Ids are used verbatim: one path segment each.
    const std::string id = "([^/]+)";
    // An id needs at least one character, so the bare path reaches only list and create, never the
    // routes that take an id.
    add(Method::Get, "hospital/", &HospitalRoutes::list);
    add(Method::Get, "hospital/" + id, &HospitalRoutes::get);
    add(Method::Put, "hospital/", &HospitalRoutes::create);
    add(Method::Post, "hospital/" + id, &HospitalRoutes::edit);
    add(Method::Delete, "hospital/" + id, &HospitalRoutes::remove);
    add(Method::Get, "department/" + id + "/doctors", &HospitalRoutes::departments);
    add(Method::Put, "department/" + id + "/", &HospitalRoutes::addDepartment);
    add(Method::Delete, "department/" + id + "/" + id, &HospitalRoutes::removeDepartment);
    // The groups stand in the order hospital, department, doctor, which the handlers read as parts
    // 1, 2 and 3.
    add(Method::Put, "doctor/" + id + "/" + id + "/", &HospitalRoutes::addDoctor);
    add(Method::Post, "doctor/" + id + "/" + id + "/" + id, &HospitalRoutes::editDoctor);
    add(Method::Delete, "doctor/" + id + "/" + id + "/" + id, &HospitalRoutes::removeDoctor);
}

}  // namespace agent_backend
