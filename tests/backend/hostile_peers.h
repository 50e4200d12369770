// What the back end's hostile tests share: a server started with settings of
// its own, the health check that must stay fast whatever peers do, and raw
// TLS connections for peers that do not behave like an HTTP client.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslSocket>
#include <cstddef>
#include <memory>

#include "backend_process.h"

namespace httplib {
struct MultipartFormData;
}

// What the health check may take while hostile peers are at work.
inline constexpr qint64 kHealthBudgetMs = 1000;

// Settings for one server, given as AGENT_BACKEND_* variables while it starts.
using Environment = QList<QPair<QByteArray, QByteArray>>;

bool startWith(BackendProcess& backend, const Environment& environment);

// Milliseconds a health check takes over a new connection; -1 if it fails.
qint64 healthCheckMs(const BackendProcess& backend);

// A memory figure of the server's in kB ("VmHWM" the peak resident memory,
// "RssAnon" the anonymous memory resident now), or -1.
qint64 memoryKb(qint64 pid, const QByteArray& field);
inline qint64 peakResidentKb(qint64 pid) {
    return memoryKb(pid, "VmHWM");
}

// A PNG-looking picture of `size` bytes, different for every `seed`, as an
// upload part.
httplib::MultipartFormData picture(std::size_t size, int seed);

// A TLS connection that trusts only the back end's CA, from `sourceAddress`
// (a loopback address) when one is given.
std::unique_ptr<QSslSocket> openTls(const BackendProcess& backend,
                                    const QString& sourceAddress = {});
