#include "global_config.h"

#include <QDir>
#include <QSettings>
#include <optional>

namespace agent {
namespace {

constexpr int kDefaultRequestTimeoutMs = 30'000;
// A day: beyond it a deadline means nothing, and the milliseconds stay an int.
constexpr double kLongestRequestTimeoutS = 24 * 60 * 60;

int requestTimeoutMsOf(const QString& seconds) {
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    if (!ok || !(value > 0)) return kDefaultRequestTimeoutMs;
    return qMax(1, qRound(qMin(value, kLongestRequestTimeoutS) * 1000));
}

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kDefaultLargestAnswer = 512 * kMegabyte;
// The JSON parser reads documents of up to 4 GiB.
constexpr double kLargestAnswerMb = 4095;

qint64 largestAnswerOf(const QString& megabytes) {
    bool ok = false;
    const double value = megabytes.toDouble(&ok);
    if (!ok || !(value > 0)) return kDefaultLargestAnswer;
    return qMax<qint64>(1, qRound64(qMin(value, kLargestAnswerMb) * double(kMegabyte)));
}

struct Values {
    QString host;
    int port = 443;
    QString caFile;
    QString signatureSuffix;
    int requestTimeoutMs = kDefaultRequestTimeoutMs;
    qint64 largestAnswer = kDefaultLargestAnswer;
};

// Precedence is environment, then settings file, then fallback. A variable that is set but empty
// counts as unset, so it cannot be used to blank out a value from the file.
QString fromEnvironmentOr(const char* variable, const QSettings& settings, const QString& key,
                          const QString& fallback) {
    const QByteArray env = qgetenv(variable);
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return settings.value(key, fallback).toString();
}

Values load() {
    QSettings settings(GlobalConfig::settingsFilePath(), QSettings::IniFormat);
    Values values;
    values.host = fromEnvironmentOr("AGENT_CONSOLE_HOST", settings, QStringLiteral("host"),
                                    QStringLiteral("localhost"));
    bool ok = false;
    const int port =
        fromEnvironmentOr("AGENT_CONSOLE_PORT", settings, QStringLiteral("port"), "443").toInt(&ok);
    values.port = ok && port > 0 && port < 65536 ? port : 443;
    values.caFile =
        fromEnvironmentOr("AGENT_CONSOLE_CA_FILE", settings, QStringLiteral("caFile"), QString());
    values.signatureSuffix = fromEnvironmentOr("AGENT_CONSOLE_SIGNATURE_SUFFIX", settings,
                                               QStringLiteral("signatureSuffix"), "AgS");
    values.requestTimeoutMs = requestTimeoutMsOf(fromEnvironmentOr(
        "AGENT_CONSOLE_REQUEST_TIMEOUT", settings, QStringLiteral("requestTimeout"), "30"));
    values.largestAnswer = largestAnswerOf(fromEnvironmentOr(
        "AGENT_CONSOLE_LARGEST_ANSWER", settings, QStringLiteral("largestAnswer"), "512"));
    return values;
}

// A function-local static is built on first use, so the getters also work during the start-up of
// other static objects.
std::optional<Values>& cache() {
    static std::optional<Values> values;
    return values;
}

const Values& values() {
    if (!cache()) cache() = load();
    return *cache();
}

// Callers pass paths that end in a slash. Resolving a relative address against a QUrl replaces
// everything after the last slash, so without it the "manager" or "api" part would be lost.
QUrl baseUrl(const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(values().host);
    url.setPort(values().port);
    url.setPath(path);
    return url;
}

}  // namespace

QString GlobalConfig::host() {
    return values().host;
}
int GlobalConfig::port() {
    return values().port;
}
QString GlobalConfig::caFile() {
    return values().caFile;
}
QString GlobalConfig::signatureSuffix() {
    return values().signatureSuffix;
}
int GlobalConfig::requestTimeoutMs() {
    return values().requestTimeoutMs;
}
qint64 GlobalConfig::largestAnswerBytes() {
    return values().largestAnswer;
}
QUrl GlobalConfig::managerBaseUrl() {
    return baseUrl(QStringLiteral("/manager/"));
}
QUrl GlobalConfig::publicBaseUrl() {
    return baseUrl(QStringLiteral("/api/"));
}

QString GlobalConfig::imageUri(const QString& name) {
    if (name.startsWith(QLatin1String("http://")) || name.startsWith(QLatin1String("https://")))
        return name;
    return QStringLiteral("https://%1:%2/%3").arg(host()).arg(port()).arg(name);
}

QString GlobalConfig::settingsFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/agent-console/agent-console.conf");
}

void GlobalConfig::reload() {
    cache().reset();
}

}  // namespace agent
