// The news notices of `serve --demo`: a few notices with drawn pictures,
// some switched on and some off.
#pragma once

namespace agent_backend {

struct BackendServices;

// Adds the demo notices unless the database already has a notice.
void seedDemoNotices(BackendServices& services);

}  // namespace agent_backend
