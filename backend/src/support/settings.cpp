/*
 * Builds the settings from three layers: the defaults in Settings, then backend.conf in the data
 * folder, then environment variables, each overriding the one before. One table maps a setting's
 * name to the function that checks and stores its value, so the file and the environment obey the
 * same limits. The first bad entry throws SettingsError naming the file and line, or the variable,
 * and no settings are returned.
 */
#include "support/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace agent_backend {
namespace {

std::string trim(std::string_view text) {
    // The carriage return is included so that a file with Windows line ends reads the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::string lower(std::string text) {
    // The character goes through unsigned char because tolower() is undefined for negative values,
    // which bytes above 127 would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The variable for max_connections is AGENT_BACKEND_MAX_CONNECTIONS.
std::string envName(const std::string& key) {
    std::string name = "AGENT_BACKEND_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Takes any mix of cases, so "Yes" is true. Other text, the empty value included, is an error
// rather than false, and the message quotes it as written.
bool parseBool(const std::string& value, const std::string& source) {
    const std::string v = lower(value);
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    throw SettingsError(source + ": expected true or false, got \"" + value + "\"");
}

// Both limits are allowed values. The number must fill the whole text: "10s" stops at the "s" and
// is refused, as are an empty value, a leading space or plus sign, and a number too large for int.
int parseInt(const std::string& value, int min, int max, const std::string& source) {
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc{} || end != value.data() + value.size() || result < min ||
        result > max) {
        throw SettingsError(source + ": expected a whole number from " + std::to_string(min) +
                            " to " + std::to_string(max) + ", got \"" + value + "\"");
    }
    return result;
}

using Apply = std::function<void(Settings&, const std::string& value, const std::string& source)>;

Apply wholeNumber(int Settings::*member, int min, int max) {
    // Captures by copy, because the function stays in the table long after the arguments of this
    // call are gone.
    return [=](Settings& s, const std::string& v, const std::string& source) {
        s.*member = parseInt(v, min, max, source);
    };
}

// A new setting needs one entry here to be accepted from both the file and the environment. Names
// must be in lower case, since load() lowers a key before looking it up.
const std::map<std::string, Apply>& keys() {
    static const std::map<std::string, Apply> table = {
        {"signature_suffix",
         [](Settings& s, const std::string& v, const std::string& source) {
             // Reached by a line such as "signature_suffix =" in the file; an empty environment
             // variable is skipped before it gets here.
             if (v.empty()) throw SettingsError(source + ": the signature suffix is empty");
             s.signatureSuffix = v;
         }},
        {"secure_max_skew_seconds", wholeNumber(&Settings::secureMaxSkewSeconds, 1, 86400)},
        {"sealed_requests_per_session",
         wholeNumber(&Settings::sealedRequestsPerSession, 1, 100'000'000)},
        {"agent_remote_service",
         [](Settings& s, const std::string& v, const std::string& source) {
             s.agentRemoteService = parseBool(v, source);
         }},
        {"inquiry_remote_service",
         [](Settings& s, const std::string& v, const std::string& source) {
             s.inquiryRemoteService = parseBool(v, source);
         }},
        // 2^20 already needs 1 GB per hash; below 2^10 the hash is no longer slow.
        {"scrypt_log2_n", wholeNumber(&Settings::scryptLog2N, 10, 20)},
        {"request_timeout_seconds", wholeNumber(&Settings::requestTimeoutSeconds, 1, 3600)},
        {"connections_per_address", wholeNumber(&Settings::connectionsPerAddress, 1, 100000)},
        {"max_connections", wholeNumber(&Settings::maxConnections, 1, 100000)},
        {"request_head_timeout_seconds",
         wholeNumber(&Settings::requestHeadTimeoutSeconds, 1, 3600)},
        {"connection_idle_seconds", wholeNumber(&Settings::connectionIdleSeconds, 1, 3600)},
        {"large_bodies_at_once", wholeNumber(&Settings::largeBodiesAtOnce, 1, 1000)},
        {"session_idle_seconds", wholeNumber(&Settings::sessionIdleSeconds, 1, 365 * 24 * 60 * 60)},
        {"request_log_retention_days", wholeNumber(&Settings::requestLogRetentionDays, 1, 3650)},
        {"request_log_max_mb", wholeNumber(&Settings::requestLogMaxMb, 1, 1024 * 1024)},
        {"request_log_queue_mb", wholeNumber(&Settings::requestLogQueueMb, 1, 4096)},
        {"request_log_anonymous_per_minute",
         wholeNumber(&Settings::requestLogAnonymousPerMinute, 0, 1000000)},
        {"notice_title_max_chars", wholeNumber(&Settings::noticeTitleMaxChars, 1, 100000)},
        {"notice_content_max_chars", wholeNumber(&Settings::noticeContentMaxChars, 1, 1000000)},
        {"notice_max_images", wholeNumber(&Settings::noticeMaxImages, 1, 1000)},
        {"picture_address_max_chars", wholeNumber(&Settings::pictureAddressMaxChars, 16, 65536)},
        {"upload_max_files_per_request", wholeNumber(&Settings::uploadMaxFilesPerRequest, 1, 1000)},
        {"upload_max_files_per_hour", wholeNumber(&Settings::uploadMaxFilesPerHour, 1, 1000000)},
        {"upload_max_files_per_network_hour",
         wholeNumber(&Settings::uploadMaxFilesPerNetworkHour, 1, 1000000)},
        {"upload_max_storage_mb", wholeNumber(&Settings::uploadMaxStorageMb, 1, 1024 * 1024)},
        {"upload_max_image_mb", wholeNumber(&Settings::uploadMaxImageMb, 1, 1024)},
        {"upload_max_request_mb", wholeNumber(&Settings::uploadMaxRequestMb, 1, 1024)},
        {"upload_unused_picture_hours",
         wholeNumber(&Settings::uploadUnusedPictureHours, 1, 24 * 365)},
    };
    return table;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& dataDir) {
    Settings settings;
    const std::filesystem::path file = dataDir / "backend.conf";
    // A missing file is no error: the stream fails, the loop does not run and the defaults stand.
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (in && std::getline(in, line)) {
        // Blank lines and comments count too, so the number in a message matches the line in an
        // editor.
        ++number;
        const std::string text = trim(line);
        // A "#" starts a comment only at the beginning of a line. In "max_connections = 100 # few"
        // the value is "100 # few", which parseInt() refuses.
        if (text.empty() || text[0] == '#') continue;
        const std::string source = file.string() + ":" + std::to_string(number);
        // Only the first "=" separates, so a value may contain more of them.
        const auto equals = text.find('=');
        if (equals == std::string::npos) throw SettingsError(source + ": expected key = value");
        const std::string key = lower(trim(std::string_view(text).substr(0, equals)));
        const auto entry = keys().find(key);
        // An unknown key stops the load, so a misspelt setting cannot go unnoticed. The
        // environment has no such check, as only variables for known names are looked up.
        if (entry == keys().end())
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, it ends the loop
            throw SettingsError(source + ": unknown setting \"" + key + "\"");
        // The value keeps its case. If a key appears twice, the later line wins, but the earlier
        // one must be valid too.
        entry->second(settings, trim(std::string_view(text).substr(equals + 1)), source);
    }
    // Runs after the file so that the environment wins. A bad line in the file has already thrown
    // by now, so a variable cannot make up for it.
    for (const auto& [key, apply] : keys()) {
        const std::string name = envName(key);
        // A variable set to nothing counts as unset and leaves the earlier value. Unlike values
        // from the file, this one is not trimmed, so " 5" is refused for a number.
        if (const char* value = std::getenv(name.c_str()); value && *value) {
            apply(settings, value, name);
        }
    }
    return settings;
}

}  // namespace agent_backend
