// console_start_bench [rounds]
//
// Spawn to a drawn window, timed from QProcess::start to the probe's line:
//   minimal: a minimal Qt Quick Material window's first frame;
//   login:   the console's first frame of the sign-in page (no session);
//   home:    the console restarted with a stored session, to the first frame
//            after the home page's first answers (a demo back end runs here).
// The three run in turn, round after round, so that a machine busy for a
// while slows all three alike; each ratio is the median of the rounds' own
// ratios. AGENT_START_BENCH_CONSOLE names another console executable to
// measure instead of the one built alongside; AGENT_START_BENCH_BEFORE another
// one to measure beside it in the same rounds. Beside the time, the CPU time of the program's
// threads up to the probe's line (all cores; on Linux) tells work from waiting.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "backend_process.h"
#include "global_config.h"
#include "login/login_view_model.h"
#include "preferences_store.h"
#include "route_config.h"

namespace {

struct Sample {
    double ms = -1;     // spawn to the probe's line; negative: no line came
    double cpuMs = -1;  // CPU time of the program's threads by then
};

// The CPU time of a running process's threads so far, or a negative number
// where /proc does not tell it.
double cpuMillisecondsOf(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double nanoseconds = 0;
    bool any = false;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + '/' + task + QStringLiteral("/schedstat"));
        if (!schedstat.open(QIODevice::ReadOnly)) continue;
        nanoseconds += schedstat.readAll().split(' ').value(0).toDouble();
        any = true;
    }
    return any ? nanoseconds / 1e6 : -1;
}

Sample spawnToReady(const QString& program, const QByteArray& mode,
                    const QProcessEnvironment& environment) {
    QProcess process;
    QProcessEnvironment withProbe = environment;
    withProbe.insert(QStringLiteral("AGENT_START_PROBE"), QString::fromLatin1(mode));
    process.setProcessEnvironment(withProbe);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray out;
    while (!out.contains("start-probe: ready") && timer.elapsed() < 30000) {
        if (!process.waitForReadyRead(30000 - static_cast<int>(timer.elapsed()))) break;
        out += process.readAllStandardOutput();
    }
    Sample sample;
    sample.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The program quits from its event loop after the line: it is still there.
    sample.cpuMs = cpuMillisecondsOf(process.processId());
    const bool ready = out.contains("start-probe: ready");
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!ready) {
        std::fprintf(stderr, "%s gave no probe line:\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        sample.ms = -1;
    }
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// One way to start, measured round after round.
struct Case {
    QString program;
    QByteArray mode;
    QProcessEnvironment environment;
    std::vector<double> ms;
    std::vector<double> cpuMs;

    bool run(bool keep) {
        const Sample sample = spawnToReady(program, mode, environment);
        if (sample.ms < 0) return false;
        if (keep) {
            ms.push_back(sample.ms);
            cpuMs.push_back(sample.cpuMs);
        }
        return true;
    }
};

// The median of the rounds' own ratios of `of` to `to`.
double ratio(const std::vector<double>& of, const std::vector<double>& to) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < of.size() && i < to.size(); ++i) ratios.push_back(of[i] / to[i]);
    return median(ratios);
}

void print(const char* what, const Case& measured, const Case& minimal, const char* goal) {
    std::printf("start: %-46s %8.1f ms (CPU %6.1f ms)", what, median(measured.ms),
                median(measured.cpuMs));
    if (&measured != &minimal)
        std::printf("  ratio %.2f (CPU %.2f)%s", ratio(measured.ms, minimal.ms),
                    ratio(measured.cpuMs, minimal.cpuMs), goal);
    std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The console under test uses the display; this process needs none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    // The sign-in runs start without a session: folders of their own.
    QProcessEnvironment signedOut = environment;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = home.filePath(QString::fromLatin1(name));
        qputenv(name, dir.toUtf8());
        environment.insert(QString::fromLatin1(name), dir);
        signedOut.insert(QString::fromLatin1(name),
                         home.filePath(QStringLiteral("signed-out/") + QString::fromLatin1(name)));
    }
    const QString keyFile = home.filePath(QStringLiteral("storage.key"));
    qputenv("AGENT_SECURITY_KEY_FILE", keyFile.toUtf8());
    environment.insert(QStringLiteral("AGENT_SECURITY_KEY_FILE"), keyFile);
    signedOut.insert(QStringLiteral("AGENT_SECURITY_KEY_FILE"), keyFile);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    BackendProcess backend;
    if (!backend.start(0, {QStringLiteral("--demo")}) ||
        !backend.addAccount(QStringLiteral("bench"), QStringLiteral("bench-pw"), true)) {
        std::fprintf(stderr, "the back end did not start: %s\n", qPrintable(backend.lastError()));
        return 1;
    }
    backend.pointConsoleHere();
    for (const char* name : {"AGENT_CONSOLE_HOST", "AGENT_CONSOLE_PORT", "AGENT_CONSOLE_CA_FILE"}) {
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(qgetenv(name)));
        signedOut.insert(QString::fromLatin1(name), QString::fromUtf8(qgetenv(name)));
    }
    agent::GlobalConfig::reload();

    {
        auto preferences = agent::PreferencesStore::open();
        agent::RouteConfig::setPreferences(preferences.get());
        agent::LoginViewModel login;
        login.setUserName(QStringLiteral("bench"));
        login.setPassword(QStringLiteral("bench-pw"));
        login.proceed();
        QElapsedTimer timer;
        timer.start();
        while (!agent::RouteConfig::currentShareKey() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        agent::RouteConfig::setPreferences(nullptr);
        if (timer.elapsed() >= 20000) {
            std::fprintf(stderr, "signing in timed out\n");
            return 1;
        }
    }

    // Another build of the console (one from before a change) may be named.
    const QString console =
        qEnvironmentVariable("AGENT_START_BENCH_CONSOLE", QStringLiteral(AGENT_CONSOLE_EXECUTABLE));
    Case minimal{
        QStringLiteral(AGENT_MINIMAL_WINDOW_EXECUTABLE), "first-frame", environment, {}, {}};
    Case login{console, "first-frame", signedOut, {}, {}};
    Case restart{console, "answers", environment, {}, {}};
    std::vector<Case*> cases{&minimal, &login, &restart};
    // A change is best judged against the build before it in the same rounds:
    // AGENT_START_BENCH_BEFORE names that build's console.
    const QString before = qEnvironmentVariable("AGENT_START_BENCH_BEFORE");
    Case loginBefore{before, "first-frame", signedOut, {}, {}};
    Case restartBefore{before, "answers", environment, {}, {}};
    if (!before.isEmpty()) cases.insert(cases.end(), {&loginBefore, &restartBefore});
    // The first round warms the file cache and is not kept.
    for (int round = 0; round <= rounds; ++round)
        for (Case* measured : cases)
            if (!measured->run(round > 0)) return 1;

    print("minimal Material window first frame", minimal, minimal, "");
    print("console sign-in page first frame", login, minimal, " (goal at most 1.1)");
    print("console restart to home, answered", restart, minimal, " (goal at most 1.3)");
    if (!before.isEmpty()) {
        print("the build before: sign-in page first frame", loginBefore, minimal, "");
        print("the build before: restart to home, answered", restartBefore, minimal, "");
    }
    return 0;
}
