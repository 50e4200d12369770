// Reading the fields goods and consultation packages share from a request
// body, with the catalogue's refusals.
#pragma once

#include <nlohmann/json.hpp>

#include "features/goods/goods_store.h"

namespace agent_backend {

using Json = nlohmann::ordered_json;

// A filled name under `nameKey`, a fee from 0.01 yuan, and two whole
// percentages from 1 to 100.
GoodsFields requireGoodsFields(const Json& body, const char* nameKey);

}  // namespace agent_backend
