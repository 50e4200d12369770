/*
 * Builds the services from one data folder and one settings object; initialization follows the
 * declaration order in the struct, whatever order this list has.
 */
#include "backend_services.h"

namespace agent_backend {

BackendServices::BackendServices(const std::filesystem::path& dir, const Settings& s)
    : dataDir(dir),
      settings(s),
      database(dir / "backend.db"),
      protector(dir / "storage.key"),
      hasher(s.scryptLog2N),
      accounts(database, hasher),
      sessions(database, protector),
      activations(database),
      requestLog(database),
      images(dir),
      secureEnvelope(s.signatureSuffix, std::chrono::seconds(s.secureMaxSkewSeconds)) {}

}  // namespace agent_backend
