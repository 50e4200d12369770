/*
 * Answers the help and version options on standard output and tells the caller whether to go on.
 * argumentsOf turns argv into a Qt list with the program name still first, which is the form
 * handleCommandLine's parser expects. An exit code means the request has been answered, and an
 * empty optional means the program should start.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace agent {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> handleCommandLine(const QStringList& arguments) {
    // Static setters, which work without an application object. The name and version stay set for
    // the rest of the run.
    QCoreApplication::setApplicationName(QStringLiteral("agent-console"));
    QCoreApplication::setApplicationVersion(QStringLiteral(AGENT_CONSOLE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "代办服务管理: the administration console of the hospital-visit service platform.\n"
        "Settings: AGENT_CONSOLE_HOST, AGENT_CONSOLE_PORT, AGENT_CONSOLE_CA_FILE,\n"
        "AGENT_CONSOLE_SIGNATURE_SUFFIX, or ~/.config/agent-console/agent-console.conf."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own platform options (-platform, -geometry, ...) are the GUI
    // application's: they pass through unread.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // parse() only records what it finds, whereas process() would print an error and exit on an
    // unknown option. Its result is ignored so that Qt's platform options do not stop the start.
    parser.parse(arguments);
    // Help is tested first, so it wins when both options are given.
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("agent-console %s\n", AGENT_CONSOLE_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace agent
