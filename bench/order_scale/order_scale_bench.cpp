// order_scale_bench [orders ...]   (default 1000 10000 50000 100000)
//
// For each size the back end is seeded with that many agency orders through
// its own seed command, and two programs start in turn, each in a process of
// its own, on the offscreen platform:
//   console: the order page (its view model and QML) opened in a window
//            that shows an answered list page first (as the home page has
//            its pages); timed from the last byte of the answer to the first
//            frame with rows, its resident memory above the window before;
//   plain:   a plain Qt Quick ListView of the same rows (texts the console
//            showed), timed from having them to the first frame with rows,
//            its memory above the same empty window.
// Both then scroll a wheel's step per frame (the p99 of the frames), and the
// console types one character in the search box (that frame).
#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/application_window.h"
#include "backend_process.h"
#include "core/page_url.h"
#include "global_config.h"
#include "hospital/hospital_fragment_view_model.h"
#include "login/login_view_model.h"
#include "network/transport_activity.h"
#include "order/agent_order_view_model.h"
#include "preferences_store.h"
#include "route_config.h"

namespace {

std::int64_t nowNs() {
    return std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
}

double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * 4096.0 / (1024.0 * 1024.0);
}

// Runs the event loop until `done` or the time is up.
bool await(const std::function<bool()>& done, int ms = 120000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Requests a frame and waits for it; its time from now in ms.
double frameMs(QQuickWindow& window, const std::function<void()>& change) {
    bool swapped = false;
    const auto connection =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    const std::int64_t start = nowNs();
    change();
    window.update();
    await([&] { return swapped; });
    QObject::disconnect(connection);
    return double(nowNs() - start) / 1e6;
}

QQuickItem* findListView(QQuickItem* item) {
    if (item->inherits("QQuickListView")) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findListView(child)) return found;
    return nullptr;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// A wheel's worth further per frame, down through the rows.
double scrollP99(QQuickWindow& window, QQuickItem* list) {
    std::vector<double> frames;
    for (int step = 0; step < 300; ++step)
        frames.push_back(frameMs(window, [&] {
            list->setProperty("contentY", list->property("contentY").toDouble() + 100);
        }));
    return percentile(frames, 0.99);
}

struct Window {
    QQmlEngine engine;
    QQuickWindow window;
    Window() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(1280, 800);
        window.show();
        for (int i = 0; i < 3; ++i) frameMs(window, [] {});
    }
};

// The console's other list pages stand for the home page it opens on: the
// hospital list, made and answered, brings the look, the fonts and the list
// kit that the order page shares with them.
bool showHomeLikePage(Window& shown, std::unique_ptr<QQuickItem>& page,
                      std::unique_ptr<agent::HospitalFragmentViewModel>& hospitals) {
    hospitals = std::make_unique<agent::HospitalFragmentViewModel>();
    QQmlComponent component(&shown.engine, agent::pageUrl("hospital/HospitalFragment.qml"));
    page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(hospitals.get())}})));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    page->setParentItem(shown.window.contentItem());
    page->setSize(shown.window.size());
    if (!await([&] { return !hospitals->loading(); })) return false;
    for (int i = 0; i < 3; ++i) frameMs(shown.window, [] {});
    page->setVisible(false);
    frameMs(shown.window, [] {});
    return true;
}

int runConsole(const QString& rowsFile) {
    Window shown;
    std::unique_ptr<agent::HospitalFragmentViewModel> hospitals;
    std::unique_ptr<QQuickItem> home;  // goes before its view model
    if (!showHomeLikePage(shown, home, hospitals)) return 1;
    const double before = residentMb();
    auto* orders = new agent::AgentOrderViewModel(nullptr, [] { return true; });
    QQmlComponent component(&shown.engine, agent::pageUrl("order/AgentOrder.qml"));
    std::unique_ptr<QQuickItem> page(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(orders)}})));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(shown.window.contentItem());
    page->setSize(shown.window.size());
    frameMs(shown.window, [] {});
    std::fprintf(stderr, "memory: the page made and drawn without rows: %.1f MB above\n",
                 residentMb() - before);
    // When the answer, parsed, reaches the UI thread, and when its rows do.
    std::int64_t settledAt = 0;
    std::int64_t rowsAt = 0;
    QObject::connect(&agent::TransportActivity::instance(), &agent::TransportActivity::settled,
                     [&] { settledAt = nowNs(); });
    QObject::connect(orders->rows(), &agent::KeyedListModel::countChanged,
                     [&] { rowsAt = nowNs(); });
    if (!await([&] { return orders->rows()->count() > 0 || !orders->failureText().isEmpty(); })) {
        std::fprintf(stderr, "no rows came\n");
        return 1;
    }
    if (!orders->failureText().isEmpty()) {
        std::fprintf(stderr, "the list failed: %s\n", qPrintable(orders->failureText()));
        return 1;
    }
    frameMs(shown.window, [] {});
    const double drawnMs = double(nowNs() - agent::TransportActivity::lastAnswerAtNs()) / 1e6;
    const std::int64_t lastByte = agent::TransportActivity::lastAnswerAtNs();
    std::fprintf(stderr,
                 "time: from the last byte, %.1f ms to the parsed answer on the UI thread, %.1f ms "
                 "to the rows, %.1f ms to their frame\n",
                 double(settledAt - lastByte) / 1e6, double(rowsAt - lastByte) / 1e6, drawnMs);
    const double after = residentMb();
    QQuickItem* list = findListView(page.get());
    const double scroll = list ? scrollP99(shown.window, list) : -1;
    const double search =
        frameMs(shown.window, [&] { orders->table()->setSearchText(QStringLiteral("1")); });
    // Where the memory is, once the page settled: in use on the heap,
    // mapped for large blocks, and freed but kept by the allocator.
    const struct mallinfo2 heap = mallinfo2();
    const double settled = residentMb() - before;
    std::fprintf(stderr,
                 "memory: settled %.1f MB above; heap in use %.1f MB, large blocks %.1f MB, "
                 "freed but kept %.1f MB\n",
                 settled, double(heap.uordblks) / 1048576.0, double(heap.hblkhd) / 1048576.0,
                 double(heap.fordblks) / 1048576.0);
    std::printf(
        "result drawn %.1f rss %.1f scroll %.2f search %.2f answer %.1f rows %d settled %.1f\n",
        drawnMs, after - before, scroll, search,
        double(agent::TransportActivity::lastAnswerBytes()) / (1024.0 * 1024.0),
        orders->rows()->count(), settled);
    // Under a memory tool what is alive now shows as never freed.
    if (qEnvironmentVariableIsSet("AGENT_ORDER_SCALE_WRAP")) {
        std::fflush(stdout);
        std::_Exit(0);
    }
    // The rows as texts, for the plain list.
    QFile out(rowsFile);
    if (!out.open(QIODevice::WriteOnly)) return 1;
    const agent::KeyedListModel& rows = *orders->rows();
    for (int row = 0; row < rows.count(); ++row) {
        QStringList cells;
        for (const char* role : {"orderId", "patientName", "account", "step", "stateText"})
            cells.append(rows.value(row, QString::fromLatin1(role)).toString());
        out.write(cells.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
    return 0;
}

int runPlain(const QString& rowsFile) {
    Window shown;
    const double before = residentMb();
    const std::int64_t start = nowNs();
    QFile in(rowsFile);
    if (!in.open(QIODevice::ReadOnly)) return 1;
    auto* model = new QStandardItemModel(&shown.window);
    model->setItemRoleNames({{Qt::UserRole, "orderId"},
                             {Qt::UserRole + 1, "patientName"},
                             {Qt::UserRole + 2, "account"},
                             {Qt::UserRole + 3, "step"},
                             {Qt::UserRole + 4, "stateText"}});
    QList<QStandardItem*> items;
    while (!in.atEnd()) {
        const QStringList cells = QString::fromUtf8(in.readLine()).trimmed().split('\t');
        auto* item = new QStandardItem;
        for (int i = 0; i < cells.size(); ++i) item->setData(cells[i], Qt::UserRole + i);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
    QQmlComponent component(&shown.engine);
    component.setData(R"(
        import QtQuick
        ListView {
            required property var rows
            model: rows
            delegate: Row {
                spacing: 16
                height: 56
                Text { text: orderId } Text { text: patientName } Text { text: account }
                Text { text: step } Text { text: stateText }
            }
        }
    )",
                      QUrl());
    std::unique_ptr<QQuickItem> list(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("rows"), QVariant::fromValue(model)}})));
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    list->setParentItem(shown.window.contentItem());
    list->setSize(shown.window.size());
    frameMs(shown.window, [] {});
    const double drawnMs = double(nowNs() - start) / 1e6;
    const double after = residentMb();
    const double scroll = scrollP99(shown.window, list.get());
    std::printf("result drawn %.1f rss %.1f scroll %.2f search -1 answer 0 rows %d settled %.1f\n",
                drawnMs, after - before, scroll, model->rowCount(), residentMb() - before);
    return 0;
}

struct Figures {
    double drawn = -1, rss = -1, scroll = -1, search = -1, answer = -1, settled = -1;
    int rows = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 4 && QByteArray(argv[1]) == "--child") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        agent::setUpLookAndLanguage(app);
        auto preferences = agent::PreferencesStore::open();
        agent::RouteConfig::setPreferences(preferences.get());
        const QString rowsFile = QString::fromLocal8Bit(argv[3]);
        const int code =
            QByteArray(argv[2]) == "console" ? runConsole(rowsFile) : runPlain(rowsFile);
        std::fflush(stdout);
        agent::RouteConfig::setPreferences(nullptr);
        return code;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000, 50000, 100000};

    QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());
    qputenv("AGENT_SECURITY_KEY_FILE", home.filePath(QStringLiteral("storage.key")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::printf("%8s %10s | %10s %10s %6s | %10s %10s %6s | %8s %8s | %8s\n", "orders", "answer MB",
                "drawn ms", "plain ms", "ratio", "RSS MB", "plain MB", "ratio", "scroll", "plain",
                "search");
    for (const int size : sizes) {
        // A session of its own for each back end.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data-%1").arg(size)).toUtf8());
        BackendProcess backend;
        const CommandResult seeded = BackendProcess::run(
            {QStringLiteral("order"), QStringLiteral("seed"), QStringLiteral("--data"),
             backend.dataDir(), QStringLiteral("--count"), QString::number(size)});
        if (seeded.exitCode != 0) {
            std::fprintf(stderr, "seeding %d orders failed: %s\n", size, seeded.err.constData());
            return 1;
        }
        if (!backend.start() ||
            !backend.addAccount(QStringLiteral("bench"), QStringLiteral("bench-pw"), true)) {
            std::fprintf(stderr, "the back end did not start: %s\n",
                         qPrintable(backend.lastError()));
            return 1;
        }
        backend.pointConsoleHere();
        agent::GlobalConfig::reload();
        {
            auto preferences = agent::PreferencesStore::open();
            agent::RouteConfig::setPreferences(preferences.get());
            agent::LoginViewModel login;
            login.setUserName(QStringLiteral("bench"));
            login.setPassword(QStringLiteral("bench-pw"));
            login.proceed();
            // Signed in once the new store holds the shared key (the last
            // thing the sign-in keeps); the session of the size before is
            // still known in memory until then.
            const QString stored = agent::PreferencesStore::defaultFilePath();
            const bool signedIn = await(
                [&] { return QSettings(stored, QSettings::IniFormat).contains("secret"); }, 20000);
            agent::RouteConfig::setPreferences(nullptr);
            if (!signedIn) {
                std::fprintf(stderr, "signing in timed out\n");
                return 1;
            }
        }
        const QString rowsFile = home.filePath(QStringLiteral("rows.tsv"));
        Figures console, plain;
        const auto run = [&](const QString& mode, Figures& figures) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // AGENT_ORDER_SCALE_WRAP runs the console's side under a tool
            // ("heaptrack -o /tmp/orders"), to see where its memory goes.
            QStringList arguments{QStringLiteral("--child"), mode, rowsFile};
            QString program = QCoreApplication::applicationFilePath();
            const QStringList wrap =
                qEnvironmentVariable("AGENT_ORDER_SCALE_WRAP").split(' ', Qt::SkipEmptyParts);
            if (!wrap.isEmpty() && mode == QStringLiteral("console")) {
                arguments = wrap.mid(1) + QStringList{program} + arguments;
                program = wrap.first();
            }
            child.start(program, arguments);
            if (!child.waitForFinished(600000) || child.exitCode() != 0) return false;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                if (!line.startsWith("result ")) continue;
                std::sscanf(line.constData(),
                            "result drawn %lf rss %lf scroll %lf search %lf answer %lf rows %d "
                            "settled %lf",
                            &figures.drawn, &figures.rss, &figures.scroll, &figures.search,
                            &figures.answer, &figures.rows, &figures.settled);
                return true;
            }
            return false;
        };
        if (!run(QStringLiteral("console"), console) || !run(QStringLiteral("plain"), plain)) {
            std::fprintf(stderr, "a measuring program failed at %d orders\n", size);
            return 1;
        }
        std::printf(
            "%8d %10.1f | %10.1f %10.1f %6.2f | %10.1f %10.1f %6.2f | %8.2f %8.2f | %8.2f\n",
            console.rows, console.answer, console.drawn, plain.drawn, console.drawn / plain.drawn,
            console.rss, plain.rss, console.rss / plain.rss, console.scroll, plain.scroll,
            console.search);
        std::printf(
            "%8s memory above the window: %.2f x the answer at the first frame, %.2f x "
            "settled (goal at most 2.5); the plain list settled %.1f MB\n",
            "", console.rss / console.answer, console.settled / console.answer, plain.settled);
        std::fflush(stdout);
    }
    return 0;
}
