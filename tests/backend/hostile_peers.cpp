/*
 * Starts a back end under temporary environment variables, then probes it from outside: a timed
 * health request, raw TLS sockets, and memory figures read from Linux's /proc. Failed measurements
 * come back as -1, which also lies below any upper limit, so callers must rule it out before
 * comparing.
 */
#include "hostile_peers.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>

#include "backend_client.h"

bool startWith(BackendProcess& backend, const Environment& environment) {
    for (const auto& [name, value] : environment) qputenv(name.constData(), value);
    // The result is kept, not returned at once, so that the variables are put back after a failed
    // start too.
    const bool started = backend.start();
    for (const auto& [name, value] : environment) {
        // The test's own environment (the low scrypt cost) comes back.
        if (name == "AGENT_BACKEND_SCRYPT_LOG2_N") {
            qputenv(name.constData(), "10");
        } else {
            qunsetenv(name.constData());
        }
    }
    return started;
}

qint64 healthCheckMs(const BackendProcess& backend) {
    QElapsedTimer timer;
    // Started before the client exists, so the time includes connecting.
    timer.start();
    auto client = backend.client();
    client->set_read_timeout(5);
    const ApiAnswer answer = get(*client, "/healthz");
    return answer.status == 200 && answer.body["result"] == "ok" ? timer.elapsed() : -1;
}

std::unique_ptr<QSslSocket> openTls(const BackendProcess& backend, const QString& sourceAddress) {
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(QSslCertificate::fromPath(backend.caFile()));
    socket->setSslConfiguration(config);
    // The source address has to be bound before connecting. The connect call does not wait, so the
    // caller must await the handshake.
    if (!sourceAddress.isEmpty()) socket->bind(QHostAddress(sourceAddress));
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"),
                                   static_cast<quint16>(backend.port()));
    return socket;
}

qint64 memoryKb(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon keeps a longer field name from matching. "VmHWM:  5120 kB" yields 5120.
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

httplib::MultipartFormData picture(std::size_t size, int seed) {
    std::string content = std::string("\x89PNG\r\n\x1a\n") + std::to_string(seed) + "-";
    // This also cuts: a size too small for the 8 signature bytes, the seed and the dash loses what
    // tells pictures apart.
    content.resize(size, 'p');
    return {"images", content, "cover.png", "image/png"};
}
