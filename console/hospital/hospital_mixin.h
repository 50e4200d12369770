// The hospital operations a page reaches through its own clients. Forwards
// only, choosing between create and edit; the page keeps the clients alive
// as long as the mixin.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

namespace agent {

// What the hospital form sends, in the order of the create and edit calls.
struct HospitalFormValues {
    QString name;
    QString areaName;
    QString address;
    QString introduction;
    QString cover;              // a picture address
    QString geoArea;            // the chosen city's id; empty when editing
    std::optional<QString> id;  // none when creating
};

using HospitalSubmit = std::function<Pending<Resp>(const HospitalFormValues&)>;

class HospitalMixin {
  public:
    explicit HospitalMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> loadHospital() const { return client_.loadHospital(); }
    Pending<Resp> loadHospitalById(const QString& id) const { return client_.loadHospitalById(id); }
    Pending<Resp> deleteHospital(const QString& id) const { return client_.deleteHospital(id); }
    // Creates without an id, edits with one.
    Pending<Resp> saveHospital(const HospitalFormValues& v) const {
        if (!v.id)
            return client_.addNewHospital(v.name, v.areaName, v.address, v.introduction, v.cover,
                                          v.geoArea);
        return client_.editNewHospital(v.name, v.areaName, v.address, v.introduction, v.cover,
                                       v.geoArea, *v.id);
    }
    // The form's submit over a page's client (copied: the form may outlive the page).
    static HospitalSubmit submitThrough(const AuthedHttpClient& client) {
        return
            [client](const HospitalFormValues& v) { return HospitalMixin(client).saveHospital(v); };
    }
    // On the public API: the form's own public client.
    static Pending<Resp> provinceAndCity(const NoAuthedHttpClient& publicClient) {
        return publicClient.provinceAndCity();
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
