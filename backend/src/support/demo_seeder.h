// Demo data for `serve --demo`: each feature contributes a hook that fills
// its tables with a small believable data set. A hook runs once per data
// folder (recorded in demo_seeds), so restarting with --demo adds nothing twice
// and never touches data that staff entered.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace agent_backend {

struct BackendServices;

struct DemoSeed {
    std::string_view feature;
    std::function<void(BackendServices&)> seed;
};

// The hooks of all features, in the order they must run (a feature may rely
// on an earlier one's rows).
const std::vector<DemoSeed>& demoSeeds();

// Runs the hooks that have not run in this data folder yet; returns how many ran.
int seedDemoData(BackendServices& services, const std::vector<DemoSeed>& seeds = demoSeeds());

}  // namespace agent_backend
