// The subcommands of agent-backend; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace agent_backend {

int runServe(const std::vector<std::string>& arguments);
int runAccount(const std::vector<std::string>& arguments);
int runOrder(const std::vector<std::string>& arguments);

}  // namespace agent_backend
