#include "app/command_line.h"

#include <QCommandLineParser>
#include <cstdio>

namespace agent {

std::optional<int> handleCommandLine(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("agent-console"));
    QCoreApplication::setApplicationVersion(QStringLiteral(AGENT_CONSOLE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "代办服务管理: the administration console of the hospital-visit service platform.\n"
        "Settings: AGENT_CONSOLE_HOST, AGENT_CONSOLE_PORT, AGENT_CONSOLE_CA_FILE,\n"
        "AGENT_CONSOLE_SIGNATURE_SUFFIX, or ~/.config/agent-console/agent-console.conf."));
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("agent-console %s\n", AGENT_CONSOLE_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace agent
