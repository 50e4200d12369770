#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace httplib {
class SSLClient;
}

struct CommandResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A real agent-backend serving a data folder on a loopback port.
class BackendProcess {
  public:
    // A fresh data folder under TMPDIR, removed with the object.
    BackendProcess();
    // A data folder that outlives the process (restarts).
    explicit BackendProcess(const QString& dataDir);
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Starts "serve" on 127.0.0.1:port (0: a free port) and waits for its
    // "listening on" line. False if it exited first; see lastError().
    bool start(int port = 0, const QStringList& extraArguments = {});
    // Sends the signal and waits for the exit; returns the exit code, or -1
    // for a crash or a time-out.
    int stop(int signal = 15);

    int port() const { return port_; }
    qint64 processId() const { return process_.processId(); }
    QString dataDir() const { return dataDir_; }
    QString caFile() const { return dataDir_ + QStringLiteral("/ca.pem"); }
    // Points the console's settings (host, port, trusted CA) at this back
    // end; the console reads them on its next settings reload.
    void pointConsoleHere() const;
    QString lastError() const { return lastError_; }
    QByteArray standardError();

    // "account add" with the password on standard input.
    bool addAccount(const QString& name, const QString& password, bool activated) const;

    // A client that trusts only this back end's CA and verifies the host name.
    std::unique_ptr<httplib::SSLClient> client(const std::string& host = "127.0.0.1") const;

    // Runs agent-backend with the arguments, feeding `input` to standard input.
    static CommandResult run(const QStringList& arguments, const QByteArray& input = {},
                             const QStringList& extraEnvironment = {});

  private:
    QTemporaryDir tempDir_;
    QString dataDir_;
    QProcess process_;
    QByteArray stderr_;
    QString lastError_;
    int port_ = 0;
};
