// Hospitals, their departments and doctors, and the public province list.
#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

namespace agent {
namespace {

// Shared by add and edit, so a field added here reaches both requests. The six parameters are
// strings in a row, and a swapped pair still compiles. An empty value is sent as an empty string,
// not left out.
Json hospitalBody(const QString& name, const QString& areaName, const QString& address,
                  const QString& introduction, const QString& cover, const QString& geoArea) {
    Json body = Json::object();
    body["name"] = toStdString(name);
    body["areaName"] = toStdString(areaName);
    body["address"] = toStdString(address);
    body["introduction"] = toStdString(introduction);
    body["cover"] = toStdString(cover);
    body["geoArea"] = toStdString(geoArea);
    return body;
}

// Holds just what can be edited on a doctor; the hospital, department and doctor ids belong in the
// path.
Json doctorBody(const QString& name, qint64 fee) {
    Json body = Json::object();
    body["name"] = toStdString(name);
    body["fee"] = fee;
    return body;
}

}  // namespace

Pending<Resp> AuthedHttpClient::loadHospital() const {
    return get("hospital/", ResultKind::List, Secure::Result);
}

// An empty id would turn this into the path loadHospital uses, with ResultKind::Any in place of
// List.
Pending<Resp> AuthedHttpClient::loadHospitalById(const QString& id) const {
    return get("hospital/" + id, ResultKind::Any, Secure::Result);
}

// PUT without an id creates the hospital; editNewHospital sends the same body by POST to the
// hospital's own path.
Pending<Resp> AuthedHttpClient::addNewHospital(const QString& name, const QString& areaName,
                                               const QString& address, const QString& introduction,
                                               const QString& cover, const QString& geoArea) const {
    return put("hospital/", hospitalBody(name, areaName, address, introduction, cover, geoArea),
               ResultKind::Any, Secure::Result);
}

// The body carries the six fields whether or not they changed, so the caller passes the current
// values for the rest. The id comes last in the parameters and goes in the path.
Pending<Resp> AuthedHttpClient::editNewHospital(const QString& name, const QString& areaName,
                                                const QString& address, const QString& introduction,
                                                const QString& cover, const QString& geoArea,
                                                const QString& id) const {
    return post("hospital/" + id,
                hospitalBody(name, areaName, address, introduction, cover, geoArea),
                ResultKind::Any, Secure::Result);
}

Pending<Resp> AuthedHttpClient::deleteHospital(const QString& id) const {
    return del("hospital/" + id, std::nullopt, ResultKind::Any, Secure::Result);
}

// The hospital id is in the path, so LoadedLists::keyOf gives a separate key per hospital: 12 asks
// for "department/12/doctors".
Pending<Resp> AuthedHttpClient::loadDepartment(const QString& hospitalId) const {
    return get("department/" + hospitalId + "/doctors", ResultKind::List);
}

// The new department has no id yet, so the path stops after the hospital, with a trailing slash.
Pending<Resp> AuthedHttpClient::addDepartment(const QString& hospitalId,
                                              const QString& name) const {
    Json body = Json::object();
    body["name"] = toStdString(name);
    return put("department/" + hospitalId + "/", body, ResultKind::Any, Secure::Result);
}

// Passes an empty JSON object as the body, where the other deletions here pass none. The path puts
// the hospital before the department.
Pending<Resp> AuthedHttpClient::deleteDepartment(const QString& hospitalId,
                                                 const QString& departmentId) const {
    return del("department/" + hospitalId + "/" + departmentId, Json::object(), ResultKind::Any,
               Secure::Result);
}

// Hospital 12 and department 3 give "doctor/12/3/"; the slash ends the path where an existing
// doctor's id would follow.
Pending<Resp> AuthedHttpClient::addDoctor(const QString& hospitalId, const QString& departmentId,
                                          const QString& name, qint64 fee) const {
    return put("doctor/" + hospitalId + "/" + departmentId + "/", doctorBody(name, fee),
               ResultKind::Any, Secure::Result);
}

// Adds the doctor's id to addDoctor's path, such as "doctor/12/3/45", and posts the same two
// fields. doctorId is the last parameter here but the third in deleteDoctor.
Pending<Resp> AuthedHttpClient::editDoctor(const QString& hospitalId, const QString& departmentId,
                                           const QString& name, qint64 fee,
                                           const QString& doctorId) const {
    return post("doctor/" + hospitalId + "/" + departmentId + "/" + doctorId, doctorBody(name, fee),
                ResultKind::Any, Secure::Result);
}

// The three ids run from hospital to department to doctor; as they are all strings, a wrong order
// still compiles and addresses something else.
Pending<Resp> AuthedHttpClient::deleteDoctor(const QString& hospitalId, const QString& departmentId,
                                             const QString& doctorId) const {
    return del("doctor/" + hospitalId + "/" + departmentId + "/" + doctorId, std::nullopt,
               ResultKind::Any, Secure::Result);
}

// Belongs to the client without authorization, so it does not depend on a signed-in account.
Pending<Resp> NoAuthedHttpClient::provinceAndCity() const {
    return get("geo_area/provincesCities", ResultKind::List);
}

}  // namespace agent
