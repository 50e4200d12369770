/*
 * Decides from the arguments alone whether the program should start. handleCommandLine() teaches
 * the parser the console's two options and Qt's own, then answers help, version or a mistake with
 * an exit code, or returns nothing to let the start go on. Errors go through refuse() to stderr
 * with code 2, while help and version print to stdout with code 0.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace agent {
namespace {

constexpr const char* kProgram = "agent-console";

// Qt's own options, which the GUI application reads (-platform offscreen,
// -geometry 800x600, -qmljsdebugger=port:1234, ...): they are known here so
// that they pass, and hidden from the help, which is about the console.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),       QStringLiteral("display"),
    QStringLiteral("geometry"),      QStringLiteral("style"),
    QStringLiteral("name"),          QStringLiteral("title"),
};
// These take no value, so the argument after one of them is read on its own.
const QStringList kQtFlags = {
    QStringLiteral("reverse"),
    QStringLiteral("nograb"),
    QStringLiteral("dograb"),
    QStringLiteral("sync"),
};

// The value name makes the parser take the next argument as the option's value. Without it, the
// "offscreen" in "-platform offscreen" would count as a positional argument and be refused.
void addQtOptions(QCommandLineParser& parser) {
    for (const QString& name : kQtOptionsWithValue) {
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : kQtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

int refuse(const QString& problem) {
    std::fprintf(stderr, "%s: %s\n%s --help 列出可用的选项 (lists the options).\n", kProgram,
                 qPrintable(problem), kProgram);
    return 2;
}

}  // namespace

// Keeps the program name as the first element, which the parser expects and skips.
QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> handleCommandLine(const QStringList& arguments) {
    // Name and version are static settings, so they can be made before an application object
    // exists.
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(AGENT_CONSOLE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "代办服务管理: the administration console of the hospital-visit service platform.\n"
        "Settings: AGENT_CONSOLE_HOST, AGENT_CONSOLE_PORT, AGENT_CONSOLE_CA_FILE,\n"
        "AGENT_CONSOLE_SIGNATURE_SUFFIX, or ~/.config/agent-console/agent-console.conf."));
    // Qt's options are written with one dash and a word (-platform).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);
    // parse() only reports a failure, where process() would exit by itself and need an application
    // object.
    if (!parser.parse(arguments)) {
        // Empty when the mistake is of another kind, such as "-platform" at the end with no value;
        // Qt's own error text is shown then.
        const QStringList unknown = parser.unknownOptionNames();
        return refuse(unknown.isEmpty()
                          ? QStringLiteral("选项有误 (bad option): ") + parser.errorText()
                          : QStringLiteral("未知选项 (unknown option): ") +
                                unknown.join(QStringLiteral(", ")));
    }
    // Help is looked at before version, and both before positional arguments: "--help extra"
    // prints the help and gives 0, while "extra" alone gives 2.
    if (parser.isSet(help)) {
        // Without an application object Qt names the program "<executable_name>".
        QString text = parser.helpText();
        const qsizetype usage = text.indexOf(QStringLiteral("Usage: "));
        const qsizetype end = text.indexOf(QLatin1Char(' '), usage + 7);
        // The 7 is the length of "Usage: ". With that at position 0 and the first space after the
        // name at 24, the 17 characters from 7 on are replaced. If either search fails, the text
        // stays as Qt made it.
        if (usage >= 0 && end > usage) text.replace(usage + 7, end - usage - 7, kProgram);
        std::printf("%s", qPrintable(text));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", kProgram, AGENT_CONSOLE_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("不接受参数 (takes no arguments): ") +
                      parser.positionalArguments().join(QLatin1Char(' ')));
    return std::nullopt;
}

}  // namespace agent
