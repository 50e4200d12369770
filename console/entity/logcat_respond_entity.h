// One request of the back end's request log. Every field falls back to its
// default, so a partial log line still shows.
#pragma once

#include <QString>

#include "json/entity_json.h"

namespace agent {

// A flat record: headers and contents are each kept as one text, not split into parts, so a reader
// that needs a single header must parse it out.
struct LogcatRespondEntity {
    AGENT_ENTITY(LogcatRespondEntity);

    // Stays 0 when the log line has no status, so 0 cannot be told apart from a missing key.
    qint64 status = 0;
    QString requestUrl;
    QString requestMethod;
    QString requestIp;
    // Port 0 is not a usable TCP port, so here and in serverPort it can be read as not given.
    qint64 requestPort = 0;
    qint64 serverPort = 0;
    QString requestHost;
    // Both times are plain texts, so working out how long a request took means parsing them first.
    QString requestTime;
    QString respondTime;
    QString requestContent;
    QString requestHeaders;
    QString requestTokenAuthenticator;
    QString requestToken;
    QString userId;
    QString respondContent;
    QString respondHeaders;

    // The tuple decides which members take part as JSON fields; a new member needs an entry here
    // as well as its declaration above.
    static constexpr auto fields = std::tuple{
        field("status", &LogcatRespondEntity::status),
        field("requestUrl", &LogcatRespondEntity::requestUrl),
        field("requestMethod", &LogcatRespondEntity::requestMethod),
        field("requestIp", &LogcatRespondEntity::requestIp),
        field("requestPort", &LogcatRespondEntity::requestPort),
        field("serverPort", &LogcatRespondEntity::serverPort),
        field("requestHost", &LogcatRespondEntity::requestHost),
        field("requestTime", &LogcatRespondEntity::requestTime),
        field("respondTime", &LogcatRespondEntity::respondTime),
        field("requestContent", &LogcatRespondEntity::requestContent),
        field("requestHeaders", &LogcatRespondEntity::requestHeaders),
        field("requestTokenAuthenticator", &LogcatRespondEntity::requestTokenAuthenticator),
        field("requestToken", &LogcatRespondEntity::requestToken),
        field("userId", &LogcatRespondEntity::userId),
        field("respondContent", &LogcatRespondEntity::respondContent),
        field("respondHeaders", &LogcatRespondEntity::respondHeaders),
    };
};

}  // namespace agent
