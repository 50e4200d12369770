/*
 * Binds the client to the public base address, read from the configuration at each construction.
 */
#include "network/no_authed_http_client.h"

#include "global_config.h"

namespace agent {

NoAuthedHttpClient::NoAuthedHttpClient() : HttpClient(GlobalConfig::publicBaseUrl()) {}

NoAuthedHttpClient createNoAuthedClient() {
    return NoAuthedHttpClient();
}

}  // namespace agent
