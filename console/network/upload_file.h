// What pages offering picture uploads call, and how they read the answer.
#pragma once

#include <QStringList>

#include "network/authed_http_client.h"
#include "network/resp.h"

namespace agent {

// Uploads local picture files through the page's own manager client;
// `progress` hears the bytes sent.
Pending<Resp> uploadFile(const AuthedHttpClient& client, const QStringList& paths,
                         UploadProgress progress = {});

// The picture addresses of an upload's result, in order: each element's
// "fileName" through GlobalConfig::imageUri. No result gives no addresses.
// Throws DecodeError for a result that is not a list of upload results or
// an element without "fileName".
QStringList imageAddressesFrom(const Resp& resp);

}  // namespace agent
