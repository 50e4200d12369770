// The province and city list of the hospital form.
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"

namespace agent_backend {

void addGeoAreaRoutes(Router& router, BackendServices& services) {
    router.publicRoute(
        Router::Method::Get, "geo_area/provincesCities",
        [&services](const httplib::Request&) { return Reply::ok(services.geoArea.provinces()); });
}

}  // namespace agent_backend
