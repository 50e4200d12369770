// The address of a QML file only the tests load (the AgentConsoleTests
// module), as pageUrl() gives the console's own.
#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

namespace agent_test {

inline QUrl testPageUrl(QStringView file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/AgentConsoleTests/") + file.toString());
}

}  // namespace agent_test
