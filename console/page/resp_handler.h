// What an opener hands a form to hear how its submit request ended.
#pragma once

#include <functional>

#include "network/resp.h"

namespace agent {

using RespHandler = std::function<void(const Resp&)>;

}  // namespace agent
