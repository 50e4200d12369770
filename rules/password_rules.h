// What a new password must be, held alike by the console's activation form and
// the back end's activation route, so that the console refuses before sending
// what the back end would refuse.
#pragma once

#include <cstddef>
#include <string_view>

namespace agent_rules {

inline constexpr std::size_t kMinNewPasswordChars = 8;

enum class NewPasswordProblem { None, TooShort, TooCommon };

// `utf8` is the new password as typed; characters are Unicode code points.
NewPasswordProblem newPasswordProblem(std::string_view utf8);

// The reason shown to the user; empty for None.
std::string_view newPasswordProblemText(NewPasswordProblem problem);

}  // namespace agent_rules
