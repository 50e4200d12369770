#include "network/join_url.h"

#include <QStringList>

namespace agent {
namespace {

// The path with empty segments dropped and dot segments resolved; ".." never
// climbs above the root. A trailing slash (or dot segment) is kept.
QString normalizedPath(const QString& path) {
    const QStringList segments = path.split(QLatin1Char('/'));
    QStringList kept;
    bool trailingSlash = false;
    for (const QString& segment : segments) {
        trailingSlash = false;
        if (segment.isEmpty()) {
            trailingSlash = true;
        } else if (segment == QLatin1String(".")) {
            trailingSlash = true;
        } else if (segment == QLatin1String("..")) {
            if (!kept.isEmpty()) kept.removeLast();
            trailingSlash = true;
        } else {
            kept.append(segment);
        }
    }
    QString result = QLatin1Char('/') + kept.join(QLatin1Char('/'));
    if (trailingSlash && !kept.isEmpty()) result += QLatin1Char('/');
    return result;
}

}  // namespace

QUrl joinUrl(const QUrl& base, const QString& path) {
    const QString joined = base.toString() + path;
    const qsizetype schemeEnd = joined.indexOf(QLatin1String("://"));
    const qsizetype authorityEnd =
        schemeEnd < 0 ? -1 : joined.indexOf(QLatin1Char('/'), schemeEnd + 3);
    if (authorityEnd < 0) return QUrl(joined);

    // Only the path is normalised; a query or fragment stays as written.
    qsizetype pathEnd = joined.indexOf(QLatin1Char('?'), authorityEnd);
    const qsizetype fragment = joined.indexOf(QLatin1Char('#'), authorityEnd);
    if (pathEnd < 0 || (fragment >= 0 && fragment < pathEnd)) pathEnd = fragment;
    if (pathEnd < 0) pathEnd = joined.size();

    return QUrl(joined.left(authorityEnd) +
                normalizedPath(joined.mid(authorityEnd, pathEnd - authorityEnd)) +
                joined.mid(pathEnd));
}

}  // namespace agent
