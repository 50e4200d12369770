// Prices travel as integer hundredths of a yuan together with a yuan text
// made here, which the console shows after "￥" and parses back when a price
// is edited.
#pragma once

#include <cstdint>
#include <string>

namespace agent_backend {

// The yuan text of an amount in hundredths: whole yuan without decimals
// ("200"), otherwise the fraction without trailing zeros ("199.98", "0.5").
std::string feeText(std::int64_t hundredths);

}  // namespace agent_backend
