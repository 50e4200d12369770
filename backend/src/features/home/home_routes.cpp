// The two flags the home page reads when it opens.
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"

namespace agent_backend {

// The handlers capture services by reference, so it must outlive the router that holds them. Each
// flag is read when a request arrives rather than copied at registration, so an answer reflects
// the settings at that moment.
void addHomeRoutes(Router& router, BackendServices& services) {
    using Method = Router::Method;
    router.managerRoute(Method::Get, "agent/support_remote_service",
                        [&services](const ManagerRequest&) {
                            return Reply::ok(services.settings.agentRemoteService);
                        });
    router.managerRoute(Method::Get, "inquiry/support_remote_service",
                        [&services](const ManagerRequest&) {
                            return Reply::ok(services.settings.inquiryRemoteService);
                        });
}

}  // namespace agent_backend
