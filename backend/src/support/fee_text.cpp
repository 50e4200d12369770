#include "support/fee_text.h"

namespace agent_backend {

std::string feeText(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Through unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(hundredths) + 1
                                             : static_cast<std::uint64_t>(hundredths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    const auto cents = magnitude % 100;
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return text;
}

}  // namespace agent_backend
