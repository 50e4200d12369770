// Settings of the back end: DIR/backend.conf ("key = value" lines, "#"
// comments), each key overridable by the environment variable
// AGENT_BACKEND_<KEY IN UPPER CASE>.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "rules/field_limits.h"

namespace agent_backend {

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Settings {
    // Appended to every hash input of the secure envelope; the console's
    // default is the same text.
    std::string signatureSuffix = "AgS";
    int secureMaxSkewSeconds = 300;
    // Sealed request bodies one session may send; the session then ends.
    int sealedRequestsPerSession = 100'000;
    bool agentRemoteService = true;
    bool inquiryRemoteService = true;
    // scrypt cost N = 2^scryptLog2N; tests lower it to stay fast.
    int scryptLog2N = 17;
    // A connection must deliver a whole request and take its answer within
    // this time; a slower client is disconnected.
    int requestTimeoutSeconds = 60;
    // Connections: at once from one client address and in all; how long a
    // new one (or a begun request) may take to deliver its request head; how
    // long an answered one may wait for its next request.
    int connectionsPerAddress = 32;
    int maxConnections = 512;
    int requestHeadTimeoutSeconds = 10;
    int connectionIdleSeconds = 15;
    // Requests with bodies over 64 KB (uploads) that workers read at once;
    // the rest wait unread.
    int largeBodiesAtOnce = 8;
    // A session unused for this long ends (12 hours).
    int sessionIdleSeconds = 12 * 60 * 60;
    // Request log entries older than this are deleted.
    int requestLogRetentionDays = 30;
    // The request log's size (the oldest entries go first beyond it), the
    // entries waiting to be written (more are counted as not logged), and
    // the health checks and refusals before sign-in that one client address
    // gets entries for per minute (more are counted).
    int requestLogMaxMb = 256;
    int requestLogQueueMb = 32;
    int requestLogAnonymousPerMinute = 60;
    // What a news notice may hold: characters of its title and body,
    // pictures, and characters of a picture address that is not ours.
    int noticeTitleMaxChars = agent_rules::kNoticeTitle;
    int noticeContentMaxChars = agent_rules::kNoticeContent;
    int noticeMaxImages = 9;
    int pictureAddressMaxChars = 2048;
    // Upload quotas: pictures in one request, pictures per client address in
    // an hour, and all stored pictures together.
    int uploadMaxFilesPerRequest = 10;
    int uploadMaxFilesPerHour = 200;
    // The same within an hour for a whole /24 (IPv4) or /64 (IPv6).
    int uploadMaxFilesPerNetworkHour = 200;
    int uploadMaxStorageMb = 2048;
    // One picture, and one upload request with all its pictures.
    int uploadMaxImageMb = 10;
    int uploadMaxRequestMb = 12;
    // A picture no record refers to this long after its upload is removed.
    int uploadUnusedPictureHours = 24;

    // Throws SettingsError naming the file or variable and the bad value.
    static Settings load(const std::filesystem::path& dataDir);
};

}  // namespace agent_backend
