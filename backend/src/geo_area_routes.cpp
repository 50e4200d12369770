// The province and city list of the hospital form.
#include "backend_services.h"
#include "router.h"
#include "routes.h"

namespace agent_backend {

void addGeoAreaRoutes(Router& router, BackendServices& services) {
    router.publicRoute(
        Router::Method::Get, "geo_area/provincesCities",
        [&services](const httplib::Request&) { return Reply::ok(services.geoArea.provinces()); });
}

}  // namespace agent_backend
