// The address of a QML file of the console's own module, from its path
// inside console/ ("hospital/HospitalDetails.qml").
#pragma once

#include <QString>
#include <QUrl>

namespace agent {

inline QUrl pageUrl(QStringView relativePath) {
    return QUrl(QStringLiteral("qrc:/qt/qml/AgentConsole/") + relativePath.toString());
}

inline QUrl pageUrl(const char* relativePath) {
    return pageUrl(QString::fromLatin1(relativePath));
}

}  // namespace agent
