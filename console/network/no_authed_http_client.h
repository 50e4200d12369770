// The client of the back end's public API (sign-in, activation, the
// province list). Its requests carry no authorization. Operations are added
// in sections per feature, defined in network/operations/.
#pragma once

#include <QString>

#include "network/http_client.h"

namespace agent {

class NoAuthedHttpClient final : public HttpClient {
  public:
    NoAuthedHttpClient();

    // --- Login (login_operations.cpp) ---
    // Sign-in with the console's public key for this attempt.
    Pending<Resp> login(const QString& account, const QString& password,
                        const QString& accessKey) const;
    // Replaces the initial password of the account behind `rayId` (the id a
    // sign-in answered with code 201 gave) and signs in.
    Pending<Resp> activateAccount(const QString& rayId, const QString& initialPassword,
                                  const QString& newPassword, const QString& accessKey) const;

    // --- Hospitals (hospital_operations.cpp) ---
    // The plain list of provinces, each with its cities.
    Pending<Resp> provinceAndCity() const;
};

NoAuthedHttpClient createNoAuthedClient();

}  // namespace agent
