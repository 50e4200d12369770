// The back end's own PKI in its data folder: a private CA (ca.pem, ca.key)
// and a server certificate it issues (server.pem, server.key) for localhost,
// 127.0.0.1 and ::1 (and the listen address, when it is a specific one).
// Clients trust ca.pem. Private keys are created with mode 0600.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace agent_backend {

class CertificateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TlsFiles {
    std::filesystem::path caCertificate;
    std::filesystem::path serverCertificate;
    std::filesystem::path serverKey;
};

// Creates the CA on first use; issues a new server certificate when there is
// none, when it expires within 30 days, when the CA changed, or when it does
// not cover one of `extraHosts` (DNS names or IP addresses).
TlsFiles ensureCertificates(const std::filesystem::path& dataDir,
                            const std::vector<std::string>& extraHosts = {});

}  // namespace agent_backend
