// The department list of the hospital details page. Forwards only.
#pragma once

#include <QString>

#include "network/authed_http_client.h"

namespace agent {

class HospitalDetailsMixin {
  public:
    explicit HospitalDetailsMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> loadDepartment(const QString& hospitalId) const {
        return client_.loadDepartment(hospitalId);
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
