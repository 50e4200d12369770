// The back end's request log.
#include "network/authed_http_client.h"

namespace agent {

Pending<Resp> AuthedHttpClient::logcat(const QString& start, const QString& end) const {
    const Json body = {{"start", toStdString(start)}, {"end", toStdString(end)}};
    return post("logcat", body, ResultKind::List, Secure::Result);
}

}  // namespace agent
