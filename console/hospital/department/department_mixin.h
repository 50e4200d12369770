// Department and doctor changes of the hospital details page. Forwards only,
// choosing between adding and editing a doctor.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "network/authed_http_client.h"

namespace agent {

using DepartmentSubmit =
    std::function<Pending<Resp>(const QString& hospitalId, const QString& name)>;
// fee in hundredths of a yuan; doctorId none when adding.
using DoctorSubmit = std::function<Pending<Resp>(
    const QString& hospitalId, const QString& departmentId, const QString& name, qint64 fee,
    const std::optional<QString>& doctorId)>;

class DepartmentMixin {
  public:
    explicit DepartmentMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> addDepartment(const QString& hospitalId, const QString& name) const {
        return client_.addDepartment(hospitalId, name);
    }
    Pending<Resp> deleteDepartment(const QString& hospitalId, const QString& departmentId) const {
        return client_.deleteDepartment(hospitalId, departmentId);
    }
    Pending<Resp> deleteDoctor(const QString& hospitalId, const QString& departmentId,
                               const QString& doctorId) const {
        return client_.deleteDoctor(hospitalId, departmentId, doctorId);
    }
    // Adds without a doctor id, edits with one. fee in hundredths of a yuan.
    Pending<Resp> addOrEditDoctor(const QString& hospitalId, const QString& departmentId,
                                  const QString& name, qint64 fee,
                                  const std::optional<QString>& doctorId) const {
        if (!doctorId) return client_.addDoctor(hospitalId, departmentId, name, fee);
        return client_.editDoctor(hospitalId, departmentId, name, fee, *doctorId);
    }

    // The forms' submits over a page's client (copied: a form may outlive the page).
    static DepartmentSubmit addingThrough(const AuthedHttpClient& client) {
        return [client](const QString& hospitalId, const QString& name) {
            return DepartmentMixin(client).addDepartment(hospitalId, name);
        };
    }
    static DoctorSubmit savingDoctorThrough(const AuthedHttpClient& client) {
        return [client](const QString& hospitalId, const QString& departmentId, const QString& name,
                        qint64 fee, const std::optional<QString>& doctorId) {
            return DepartmentMixin(client).addOrEditDoctor(hospitalId, departmentId, name, fee,
                                                           doctorId);
        };
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
