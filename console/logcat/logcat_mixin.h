// The request log's one operation, through the page's own client.
#pragma once

#include <QString>

#include "network/authed_http_client.h"

namespace agent {

class LogcatMixin {
  public:
    explicit LogcatMixin(const AuthedHttpClient& client) : client_(client) {}

    Pending<Resp> logcat(const QString& start, const QString& end) const {
        return client_.logcat(start, end);
    }

  private:
    const AuthedHttpClient& client_;
};

}  // namespace agent
