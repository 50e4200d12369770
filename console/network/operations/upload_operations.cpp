// Picture upload.
#include "network/authed_http_client.h"

namespace agent {

// The leading "../" steps out of the client's usual path. The callback is taken by value and moved
// on.
Pending<Resp> AuthedHttpClient::uploadImages(const QStringList& paths,
                                             UploadProgress progress) const {
    return sendFiles("../api/upload", "images", paths, ResultKind::List, std::move(progress));
}

}  // namespace agent
