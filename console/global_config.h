// Settings of the console: the back-end host (one value for both APIs and the
// picture addresses), its port, an extra trusted CA certificate for a private
// back end, the suffix that signs the secure envelope, how long a request
// may take and how large an answer may be. Read from
// $XDG_CONFIG_HOME/agent-console/agent-console.conf; each value can be
// overridden by an environment variable.
#pragma once

#include <QString>
#include <QUrl>

namespace agent {

class GlobalConfig {
  public:
    static QString host();             // AGENT_CONSOLE_HOST, default "localhost"
    static int port();                 // AGENT_CONSOLE_PORT, default 443
    static QString caFile();           // AGENT_CONSOLE_CA_FILE, default none
    static QString signatureSuffix();  // AGENT_CONSOLE_SIGNATURE_SUFFIX, default "AgS"
    // The deadline of a request in milliseconds, from `requestTimeout` in
    // seconds (AGENT_CONSOLE_REQUEST_TIMEOUT, default 30; a fraction is
    // allowed, a value that is no positive number gives the default).
    static int requestTimeoutMs();
    // The largest answer read, in bytes, from `largestAnswer` in megabytes
    // (AGENT_CONSOLE_LARGEST_ANSWER, default 512; a fraction is allowed, a
    // value that is no positive number gives the default). The order lists
    // have no paging, so this bounds how many orders the console can show.
    static qint64 largestAnswerBytes();

    static QUrl managerBaseUrl();  // https://host:port/manager/
    static QUrl publicBaseUrl();   // https://host:port/api/

    // The address to load a picture from: an http(s) address unchanged,
    // otherwise the name after a single slash on the back end's root.
    static QString imageUri(const QString& name);

    static QString settingsFilePath();

    // Drops cached values so that changed settings are read again (tests).
    static void reload();
};

}  // namespace agent
