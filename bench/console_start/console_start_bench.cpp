// console_start_bench [runs]
//
// Spawn to a drawn window, timed from QProcess::start to the probe's line:
//   minimal: a minimal Qt Quick Material window's first frame;
//   login:   the console's first frame of the sign-in page (no session);
//   home:    the console restarted with a stored session, to the first frame
//            after the home page's first answers (a demo back end runs here).
// Each is the median of several runs; the ratios are to the minimal window.
#include <QCoreApplication>
#include <QElapsedTimer>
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

// Milliseconds to the probe's line, or a negative number when it never came.
double spawnToReady(const QString& program, const QByteArray& mode,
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
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const bool ready = out.contains("start-probe: ready");
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!ready) {
        std::fprintf(stderr, "%s gave no probe line:\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return -1;
    }
    return elapsed;
}

double median(const QString& program, const QByteArray& mode,
              const QProcessEnvironment& environment, int runs) {
    std::vector<double> times;
    spawnToReady(program, mode, environment);  // warms the file cache
    for (int i = 0; i < runs; ++i) {
        const double ms = spawnToReady(program, mode, environment);
        if (ms < 0) return -1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The console under test uses the display; this process needs none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = home.filePath(QString::fromLatin1(name));
        qputenv(name, dir.toUtf8());
        environment.insert(QString::fromLatin1(name), dir);
    }
    const QString keyFile = home.filePath(QStringLiteral("storage.key"));
    qputenv("AGENT_SECURITY_KEY_FILE", keyFile.toUtf8());
    environment.insert(QStringLiteral("AGENT_SECURITY_KEY_FILE"), keyFile);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    BackendProcess backend;
    if (!backend.start(0, {QStringLiteral("--demo")}) ||
        !backend.addAccount(QStringLiteral("bench"), QStringLiteral("bench-pw"), true)) {
        std::fprintf(stderr, "the back end did not start: %s\n", qPrintable(backend.lastError()));
        return 1;
    }
    backend.pointConsoleHere();
    for (const char* name : {"AGENT_CONSOLE_HOST", "AGENT_CONSOLE_PORT", "AGENT_CONSOLE_CA_FILE"})
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(qgetenv(name)));
    agent::GlobalConfig::reload();

    const QString minimal = QStringLiteral(AGENT_MINIMAL_WINDOW_EXECUTABLE);
    const QString console = QStringLiteral(AGENT_CONSOLE_EXECUTABLE);
    const double minimalMs = median(minimal, "first-frame", environment, runs);
    const double loginMs = median(console, "first-frame", environment, runs);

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
    const double homeMs = median(console, "answers", environment, runs);
    if (minimalMs < 0 || loginMs < 0 || homeMs < 0) return 1;

    std::printf("start: minimal Material window first frame %8.1f ms\n", minimalMs);
    std::printf("start: console sign-in page first frame    %8.1f ms  ratio %.2f (goal at most 1.1)\n",
                loginMs, loginMs / minimalMs);
    std::printf("start: console restart to home, answered   %8.1f ms  ratio %.2f (goal at most 1.3)\n",
                homeMs, homeMs / minimalMs);
    return 0;
}
