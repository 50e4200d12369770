// The HTTPS server: TLS from the data folder's own CA, the routes of every
// feature, the envelope for every error, and the request log.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace agent_backend {

struct BackendServices;
class ConnectionWatchdog;
class GatedServer;
struct Settings;

class ListenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class BackendServer {
  public:
    // Prepares the data folder (certificates, database, key files). The
    // certificate also names `certificateHosts`. Throws std::exception with a
    // message for the operator.
    BackendServer(const std::filesystem::path& dataDir, const Settings& settings,
                  const std::vector<std::string>& certificateHosts = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Port 0 picks a free port. Returns the bound port; throws ListenError.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false if the server could not run.
    bool run();
    // Safe from any thread; a no-op before run() has started listening.
    void stop();
    bool isRunning() const;

    BackendServices& services() { return *services_; }

  private:
    void installHandlers();

    std::unique_ptr<BackendServices> services_;
    // Outlives the server: it watches the server's connections until freed.
    std::unique_ptr<ConnectionWatchdog> watchdog_;
    std::unique_ptr<GatedServer> server_;
};

}  // namespace agent_backend
