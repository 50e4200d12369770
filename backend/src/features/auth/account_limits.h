// The longest account name and password, held alike by the sign-in routes,
// the account command and the console's sign-in fields. Longer texts are
// refused before any password is hashed.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules/field_limits.h"

namespace agent_backend {

inline constexpr std::size_t kAccountNameChars = agent_rules::kAccountName;
inline constexpr std::size_t kPasswordChars = agent_rules::kPassword;

inline constexpr std::string_view kLongAccountName = "用户名不能超过64个字";
inline constexpr std::string_view kLongPassword = "密码不能超过64个字";
inline constexpr std::string_view kLongNewPassword = "新密码不能超过64个字";

}  // namespace agent_backend
