// The client of the back end's public API (sign-in, activation, the
// province list). Its requests carry no authorization. Operations are added
// in sections per feature, defined in network/operations/.
#pragma once

#include "network/http_client.h"

namespace agent {

class NoAuthedHttpClient final : public HttpClient {
  public:
    NoAuthedHttpClient();

    // --- Login (login_operations.cpp) ---

    // --- Hospitals (hospital_operations.cpp) ---
    // The plain list of provinces, each with its cities.
    Pending<Resp> provinceAndCity() const;
};

NoAuthedHttpClient createNoAuthedClient();

}  // namespace agent
