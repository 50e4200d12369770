/*
 * Turns the settings into the units the services take and builds the services in dependency order,
 * all on one database and one data directory.
 */
#include "http/backend_services.h"

namespace agent_backend {

std::chrono::hours requestLogRetention(const Settings& s) {
    return std::chrono::hours(24) * s.requestLogRetentionDays;
}

// The sizes are widened to 64 bits before the shift from megabytes to bytes, so large settings do
// not overflow an int: 4096 becomes 4,294,967,296.
RequestLogLimits requestLogLimits(const Settings& s) {
    return {static_cast<std::uint64_t>(s.requestLogMaxMb) << 20,
            static_cast<std::uint64_t>(s.requestLogQueueMb) << 20,
            static_cast<std::size_t>(s.requestLogAnonymousPerMinute)};
}

// Members are initialized in the order the struct declares them, whatever the order here. The
// database must exist before the stores that take it, and uploadQuota before pictureSweeper.
BackendServices::BackendServices(const std::filesystem::path& dir, const Settings& s)
    : dataDir(dir),
      settings(s),
      database(dir / "backend.db"),
      protector(dir / "storage.key"),
      hasher(s.scryptLog2N),
      accounts(database, hasher),
      sessions(database, protector, std::chrono::seconds(s.sessionIdleSeconds)),
      activations(database),
      requestLog(database, requestLogRetention(s), requestLogLimits(s)),
      images(dir),
      uploadQuota(dir / "images", {static_cast<std::size_t>(s.uploadMaxFilesPerRequest),
                                   static_cast<std::size_t>(s.uploadMaxFilesPerHour),
                                   static_cast<std::size_t>(s.uploadMaxFilesPerNetworkHour),
                                   static_cast<std::uint64_t>(s.uploadMaxStorageMb) << 20}),
      pictureSweeper(database, dir / "images", uploadQuota,
                     std::chrono::hours(s.uploadUnusedPictureHours)),
      secureEnvelope(s.signatureSuffix, std::chrono::seconds(s.secureMaxSkewSeconds)),
      sealedRequests(database, static_cast<std::size_t>(s.sealedRequestsPerSession)) {}

}  // namespace agent_backend
