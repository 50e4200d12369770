// The service catalogue's route families; addGoodsRoutes (routes.h) adds all
// three.
#pragma once

namespace agent_backend {

class Router;
struct BackendServices;

void addConsultGoodsRoutes(Router& router, BackendServices& services);
void addInquiryDurationRoutes(Router& router, BackendServices& services);

}  // namespace agent_backend
