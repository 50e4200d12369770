// The hospital operations a page reaches through its own clients. Forwards
// only; the page keeps the clients alive as long as the mixin.
#pragma once

#include <QString>

#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

namespace agent {

class HospitalMixin {
  public:
    explicit HospitalMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> loadHospital() const { return client_.loadHospital(); }
    Pending<Resp> loadHospitalById(const QString& id) const { return client_.loadHospitalById(id); }
    Pending<Resp> deleteHospital(const QString& id) const { return client_.deleteHospital(id); }
    Pending<Resp> addNewHospital(const QString& name, const QString& areaName,
                                 const QString& address, const QString& introduction,
                                 const QString& cover, const QString& geoArea) const {
        return client_.addNewHospital(name, areaName, address, introduction, cover, geoArea);
    }
    Pending<Resp> editNewHospital(const QString& name, const QString& areaName,
                                  const QString& address, const QString& introduction,
                                  const QString& cover, const QString& geoArea,
                                  const QString& id) const {
        return client_.editNewHospital(name, areaName, address, introduction, cover, geoArea, id);
    }
    // On the public API: the form's own public client.
    static Pending<Resp> provinceAndCity(const NoAuthedHttpClient& publicClient) {
        return publicClient.provinceAndCity();
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
