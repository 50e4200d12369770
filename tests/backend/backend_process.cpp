/*
 * Runs the real agent-backend program as a child process for the tests. start() launches it and
 * reads its output until the line that names the port; that port and the CA file in the data
 * folder then serve client() and pointConsoleHere(), so both need a successful start first. stop()
 * ends the child and gathers the rest of its error output. run() is separate: it carries out one
 * command in a process of its own, and addAccount() uses it on the same data folder.
 */
#include "backend_process.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <csignal>

#include "backend_client.h"

namespace {

// Applies to each wait on its own: the launch, the listening line, the exit and a whole command.
constexpr int kStartTimeoutMs = 30000;

QString executable() {
    return QStringLiteral(AGENT_BACKEND_EXECUTABLE);
}

}  // namespace

BackendProcess::BackendProcess() : dataDir_(tempDir_.path() + QStringLiteral("/data")) {}

BackendProcess::BackendProcess(const QString& dataDir) : dataDir_(dataDir) {}

// Stops the child before the members go, so that a temporary folder is not removed under a running
// program.
BackendProcess::~BackendProcess() {
    if (process_.state() != QProcess::NotRunning) stop();
}

bool BackendProcess::start(int port, const QStringList& extraArguments) {
    lastError_.clear();
    stderr_.clear();
    QStringList arguments = {QStringLiteral("serve"), QStringLiteral("--data"), dataDir_,
                             QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port)};
    arguments += extraArguments;
    process_.setProgram(executable());
    process_.setArguments(arguments);
    process_.start();
    if (!process_.waitForStarted(kStartTimeoutMs)) {
        lastError_ = process_.errorString();
        return false;
    }
    // With port 0 the system picks the port, and this line is the one place to learn it.
    static const QRegularExpression listening(
        QStringLiteral("^listening on https://127\\.0\\.0\\.1:(\\d+)$"));
    QByteArray out;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            const auto match = listening.match(line);
            if (match.hasMatch()) {
                port_ = match.captured(1).toInt();
                return true;
            }
            out += line.toUtf8() + '\n';
        }
        // Checked after the lines are read, so that what a program printed just before it exited
        // still reaches lastError_.
        if (process_.state() == QProcess::NotRunning) break;
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    process_.waitForFinished(kStartTimeoutMs);
    stderr_ += process_.readAllStandardError();
    lastError_ = QString::fromUtf8(out + stderr_);
    return false;
}

void BackendProcess::pointConsoleHere() const {
    qputenv("AGENT_CONSOLE_HOST", "127.0.0.1");
    qputenv("AGENT_CONSOLE_PORT", QByteArray::number(port_));
    qputenv("AGENT_CONSOLE_CA_FILE", caFile().toUtf8());
}

int BackendProcess::stop(int signal) {
    // A child that has already exited gets no signal, and its own exit code is returned. The test
    // of a taken port relies on this.
    if (process_.state() == QProcess::NotRunning) return process_.exitCode();
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    if (!process_.waitForFinished(kStartTimeoutMs)) {
        process_.kill();
        process_.waitForFinished();
        return -1;
    }
    stderr_ += process_.readAllStandardError();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QByteArray BackendProcess::standardError() {
    // Reading empties the process's buffer, so the text is collected in stderr_ and a later call
    // still returns all of it since start().
    stderr_ += process_.readAllStandardError();
    return stderr_;
}

bool BackendProcess::addAccount(const QString& name, const QString& password,
                                bool activated) const {
    QStringList arguments = {QStringLiteral("account"), QStringLiteral("add"),
                             QStringLiteral("--data"), dataDir_, name};
    if (activated) arguments << QStringLiteral("--activated");
    return run(arguments, password.toUtf8() + '\n').exitCode == 0;
}

std::unique_ptr<httplib::SSLClient> BackendProcess::client(const std::string& host) const {
    return verifiedClient(host, port_, caFile().toStdString());
}

CommandResult BackendProcess::run(const QStringList& arguments, const QByteArray& input,
                                  const QStringList& extraEnvironment) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : extraEnvironment) {
        // Splits at the first "=" only: "A=b=c" sets A to "b=c".
        environment.insert(entry.section(QLatin1Char('='), 0, 0),
                           entry.section(QLatin1Char('='), 1));
    }
    process.setProcessEnvironment(environment);
    process.start(executable(), arguments);
    CommandResult result;
    if (!process.waitForStarted(kStartTimeoutMs)) return result;
    process.write(input);
    // Ends the input, so that a command reading to its end does not wait for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(kStartTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
