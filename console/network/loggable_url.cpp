#include "network/loggable_url.h"

#include <QStringList>

namespace agent {
namespace {

// Segments after which every further segment is a capability.
bool opensSecretTail(const QString& segment) {
    return segment == QLatin1String("activate");
}

}  // namespace

QString loggableUrl(const QUrl& url) {
    QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    bool secret = false;
    for (QString& segment : segments) {
        // Tested before the flag is set below, so "activate" itself stays readable; empty segments
        // stay empty to keep the slashes.
        if (secret && !segment.isEmpty()) segment = QStringLiteral("***");
        if (opensSecretTail(segment)) secret = true;
    }
    QUrl shown = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo |
                              QUrl::RemovePath);
    return shown.toString() + segments.join(QLatin1Char('/'));
}

}  // namespace agent
