// The service catalogue of `serve --demo`: goods of all four kinds (some on
// sale, some off), consultation packages of different validities, and
// inquiry-duration services of both types on the built-in charging plans.
#pragma once

namespace agent_backend {

struct BackendServices;

// Adds the demo catalogue unless the catalogue already holds something.
void seedDemoGoods(BackendServices& services);

}  // namespace agent_backend
