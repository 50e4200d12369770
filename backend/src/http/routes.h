// One function per feature adds that feature's routes. A new feature gets its
// own file and one line in server.cpp's list.
#pragma once

namespace agent_backend {

class Router;
struct BackendServices;

void addAuthRoutes(Router& router, BackendServices& services);
void addHomeRoutes(Router& router, BackendServices& services);
void addUploadRoutes(Router& router, BackendServices& services);
void addGeoAreaRoutes(Router& router, BackendServices& services);
void addLogcatRoutes(Router& router, BackendServices& services);
void addHospitalRoutes(Router& router, BackendServices& services);
void addNoticeRoutes(Router& router, BackendServices& services);
void addGoodsRoutes(Router& router, BackendServices& services);
void addOrderRoutes(Router& router, BackendServices& services);

}  // namespace agent_backend
