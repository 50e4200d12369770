// The service catalogue's own refusals, shown by the console as they are.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules/field_limits.h"

namespace agent_backend::messages {

inline constexpr std::string_view kEmptyGoodsName = "请输入服务名称";
// The longest service name, from the table the console's forms hold too.
inline constexpr std::size_t kGoodsNameChars = agent_rules::kGoodsName;
inline constexpr std::string_view kLongGoodsName = "服务名称不能超过50个字";
inline constexpr std::string_view kBadGoodsFee = "服务费用应在 0.01 至 999999.99 元之间";
inline constexpr std::string_view kBadDiscount = "服务折扣应为 1 至 100 之间的整数";
inline constexpr std::string_view kBadSecondaryDiscount = "再次消费折扣应为 1 至 100 之间的整数";
inline constexpr std::string_view kUnknownGoodsType = "未知的服务类型";
inline constexpr std::string_view kGoodsNotFound = "服务不存在";
inline constexpr std::string_view kBadDuration = "咨询服务有效期应为 1 至 3650 天";
inline constexpr std::string_view kBadHourStart = "计费起始小时数应为 0 至 10000 之间的整数";
inline constexpr std::string_view kBadHourFee = "每小时费用应在 0.01 至 999999.99 元之间";
inline constexpr std::string_view kBadStageFee = "小时内阶段费用应在 0 至 999999.99 元之间";
inline constexpr std::string_view kUnknownPlan = "计费方案不存在";

}  // namespace agent_backend::messages
