/*
 * Judges a new password in two steps, length first and then a lookup in a fixed table, and words
 * the verdict for the user. The table holds whole passwords: "Password1" is refused, "password12"
 * passes.
 */
#include "password_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace agent_rules {
namespace {

// Passwords of at least eight characters that lead the published lists of
// leaked passwords, compared without regard to case.
constexpr std::array<std::string_view, 32> kCommonPasswords = {
    "12345678", "123456789",  "1234567890", "87654321",   "11111111", "00000000",  "88888888",
    "66666666", "12341234",   "11223344",   "123123123",  "password", "password1", "password123",
    "passw0rd", "qwertyui",   "qwerty123",  "qwertyuiop", "1qaz2wsx", "1q2w3e4r",  "asdfghjk",
    "zxcvbnm1", "abcd1234",   "abc12345",   "a1234567",   "aa123456", "admin123",  "administrator",
    "iloveyou", "woaini1314", "5201314520", "changeme",
};

std::size_t codePoints(std::string_view utf8) {
    // Continuation bytes (10xxxxxx) do not start a character.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        // The mask keeps the top two bits. 密 is E5 AF 86, and only E5 is counted, so its three
        // bytes make one character.
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // tolower takes only unsigned char values or EOF, and the bytes of a Chinese character may be
    // negative as plain char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

NewPasswordProblem newPasswordProblem(std::string_view utf8) {
    if (codePoints(utf8) < kMinNewPasswordChars) return NewPasswordProblem::TooShort;
    const std::string lower = lowerAscii(utf8);
    if (std::find(kCommonPasswords.begin(), kCommonPasswords.end(), lower) !=
        kCommonPasswords.end())
        return NewPasswordProblem::TooCommon;
    return NewPasswordProblem::None;
}

std::string_view newPasswordProblemText(NewPasswordProblem problem) {
    switch (problem) {
        case NewPasswordProblem::TooShort:
            return "新密码至少需要8个字符";
        case NewPasswordProblem::TooCommon:
            return "新密码过于常见，请换一个不易猜到的密码";
        case NewPasswordProblem::None:
            break;
    }
    // Reached for None, which leaves the switch by break.
    return {};
}

}  // namespace agent_rules
