// The request log page with ten thousand entries (the back end's one-day
// answer under load), in the steps a user waits for:
//
//   BM_DecodeDecryptRespond  verify, decrypt and parse the secured answer
//   BM_Rows                  the entries read, turned into row texts and put
//                            into the page's list model
//   BM_OpenPage              the page shown with its ten thousand rows, up
//                            to its first frame
//   BM_ScrollPage            one screen further down, to the next frame
//
// Each reports the process's peak resident memory (peak_rss_MB) after it ran.
// Entries are shaped like the back end's answer.
// Run with QT_QPA_PLATFORM=offscreen.
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/application_window.h"
#include "core/page_url.h"
#include "core/session_store.h"
#include "envelope.h"
#include "logcat/logcat_page_view_model.h"
#include "logging.h"
#include "network/http_decoder.h"
#include "preferences_store.h"
#include "secure_reply.h"

// Times four stages of the request log page over one shared data set, which setup() builds on its
// first call and keeps. The decode benchmark starts from the secured answer held there; the other
// three start from the plain entries and do no decoding. The two page benchmarks fill a view model
// with loadedPage(), hand it to the real QML page through show() and wait for frames with
// nextFrame(). main() has to create the GUI application before a benchmark runs, because setup()
// builds a QML engine.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

// Sets how many entries setup() makes, and is also the count that the decode and row benchmarks
// check their results against.
constexpr int kEntries = 10000;
// setup() both stores this key in the session and seals the answer with it. The two uses must
// agree, since decodeDecryptRespond() is handed no key.
const QString kKey = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

// Linux gives ru_maxrss in KiB, so 262144 becomes 256. It is a high-water mark that never falls: a
// benchmark's figure includes the data set and whatever ran before it in the same process.
double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Builds entry i from i alone, so each run measures the same data. The remainders mix body kinds,
// sizes, methods and statuses across the list.
Json entry(int i) {
    // Adding 10 keeps each part at two digits without padding. For i = 3725 the hour is 10 + 1,
    // the minute 10 + 62 % 50 = 22 and the second 10 + 25, giving 11:22:35.125.
    const std::string time = "2024-03-05 " + std::to_string(10 + i / 3600 % 10) + ":" +
                             std::to_string(10 + i / 60 % 50) + ":" + std::to_string(10 + i % 50) +
                             ".125";
    // Stays empty when i % 3 is 2, so a third of the entries have no request body.
    std::string request;
    std::string respond = R"({"code":200,"message":"操作成功","success":true,"result":[)";
    if (i % 3 == 0) {
        // A sealed body, as the log keeps it.
        request =
            R"({"timestamp":"[redacted]","signature":"[redacted]","data":"[redacted]","signWrap":"[redacted]"})";
    } else if (i % 3 == 1) {
        request = R"({"start":"2024-03-05 00:00:00","end":"2024-03-05 23:59:59"})";
    }
    // Answers of 200 to 1,100 bytes: ten thousand entries make about 20 MB,
    // a little above the most the back end answers (16 MB).
    for (int n = 0; respond.size() < static_cast<std::size_t>(200 + (i % 10) * 100); ++n)
        respond +=
            R"({"id":")" + std::to_string(n) + R"(","name":"仁和医院","areaName":"主院区"},)";
    respond += "]}";
    Json json = Json::object();
    // Entries 0, 17, 34 and so on are refusals; the others succeeded.
    json["status"] = i % 17 == 0 ? 401 : 200;
    json["requestUrl"] = i % 2 ? "/manager/notice/" : "/manager/hospital/";
    json["requestMethod"] = i % 2 ? "PUT" : "GET";
    json["requestIp"] = "127.0.0.1";
    json["requestPort"] = 40000 + i % 20000;
    json["serverPort"] = 8443;
    json["requestHost"] = "127.0.0.1:8443";
    json["requestTime"] = time;
    json["respondTime"] = time;
    json["requestContent"] = request;
    json["requestHeaders"] = "Content-Type: application/json\nAuthorization: [redacted]";
    json["requestTokenAuthenticator"] = "MgrAgent";
    json["requestToken"] = "sha256:5be0c1a9d42f";
    json["userId"] = "1";
    json["respondContent"] = respond;
    json["respondHeaders"] = "Content-Type: application/json";
    return json;
}

struct Setup {
    QTemporaryDir directory;
    std::unique_ptr<PreferencesStore> store;
    Json entries = Json::array();
    QByteArray body;  // the whole secured answer
    HttpResponse response;
    std::unique_ptr<QQmlEngine> engine;
};

// The static pointer makes the data once and is never deleted, so the engine and the store are not
// torn down after main()'s application object has gone. Callers call it ahead of their timing loop
// to keep the building out of the result.
Setup& setup() {
    static Setup* made = [] {
        auto* s = new Setup;
        s->store = std::make_unique<PreferencesStore>(s->directory.filePath("preferences.ini"));
        SessionStore::setPreferences(s->store.get());
        SessionStore::storeToken(QStringLiteral("bench-token"));
        SessionStore::storeShareKey(kKey);
        for (int i = 0; i < kEntries; ++i) s->entries.push_back(entry(i));
        const Json result = securedResult(s->entries, kKey);
        s->body = okEnvelope(result);
        s->response.status = 200;
        s->response.body.kind = HttpBody::Kind::Json;
        // The outer envelope is parsed here, once, so BM_DecodeDecryptRespond times only the work
        // that follows on the secured result.
        s->response.body.json = parseJson(s->body.toStdString());
        s->engine = std::make_unique<QQmlEngine>();
        s->engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return s;
    }();
    return *made;
}

// The using-declaration makes rowsOf() callable from the benchmarks, which can then turn entries
// into rows without the page fetching them.
class RowsProbe : public LogcatPageViewModel {
  public:
    using LogcatPageViewModel::rowsOf;
};

// A page showing the ten thousand rows.
std::unique_ptr<LogcatPageViewModel> loadedPage() {
    Resp resp;
    resp.success = true;
    resp.result = setup().entries;
    auto page = std::make_unique<RowsProbe>();
    page->rows()->setRows(page->rowsOf(resp));
    return page;
}

// Decodes the same response on each pass. The throughput is counted over the whole secured body,
// not over the smaller plaintext.
void BM_DecodeDecryptRespond(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        Resp resp = HttpDecoder::decodeDecryptRespond(s.response, ResultKind::List);
        if (!resp.result || resp.result->size() != kEntries)
            state.SkipWithError("the answer did not decode");
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(resp);
    }
    state.SetBytesProcessed(state.iterations() * s.body.size());
    state.counters["peak_rss_MB"] = peakRssMb();
}

void BM_Rows(benchmark::State& state) {
    Setup& s = setup();
    Resp resp;
    resp.success = true;
    resp.result = s.entries;
    for (auto _ : state) {
        auto page = std::make_unique<RowsProbe>();
        page->rows()->setRows(page->rowsOf(resp));
        if (page->rows()->count() != kEntries) state.SkipWithError("rows missing");
        state.PauseTiming();
        page.reset();  // outside the measured time
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}

// Members are destroyed in reverse order, so at the end of a scope the item goes before its
// window. The list pointer owns nothing and is valid only while the item lives.
struct ShownPage {
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> item;
    QQuickItem* list = nullptr;
};

// Leaves list null when the QML fails to load or its root is not a QQuickItem. The item holds a
// plain pointer to the page, so the caller's page must outlive the result. The window is not shown
// yet; callers do that themselves.
ShownPage show(LogcatPageViewModel& page) {
    Setup& s = setup();
    ShownPage shown;
    shown.window = std::make_unique<QQuickWindow>();
    shown.window->resize(1280, 800);
    QQmlComponent component(s.engine.get(), pageUrl(u"logcat/LogcatPage.qml"));
    shown.item.reset(component.createWithInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(static_cast<QObject*>(&page))}}));
    auto* item = qobject_cast<QQuickItem*>(shown.item.get());
    if (!item) return shown;
    // The visual parent puts the item in the window's scene, while ownership stays with
    // shown.item.
    item->setParentItem(shown.window->contentItem());
    item->setSize(shown.window->size());
    shown.list = item->findChild<QQuickItem*>(QStringLiteral("logcatList"));
    return shown;
}

// Connects before asking for the update, so the swap cannot be missed. Waiting runs the event loop
// for up to ten seconds, then gives false.
bool nextFrame(QQuickWindow& window) {
    bool swapped = false;
    const auto connection =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
    window.update();
    const bool ok = QTest::qWaitFor([&swapped] { return swapped; }, 10000);
    // The lambda refers to a local variable, so the connection must end before returning, also
    // after a timeout.
    QObject::disconnect(connection);
    return ok;
}

void BM_OpenPage(benchmark::State& state) {
    std::unique_ptr<LogcatPageViewModel> page = loadedPage();
    for (auto _ : state) {
        ShownPage shown = show(*page);
        if (!shown.list) state.SkipWithError("the page did not load");
        shown.window->show();
        if (!nextFrame(*shown.window)) state.SkipWithError("no frame");
        // Taking down the window and item is left out of the opening time.
        state.PauseTiming();
        shown = {};
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}

void BM_ScrollPage(benchmark::State& state) {
    std::unique_ptr<LogcatPageViewModel> page = loadedPage();
    ShownPage shown = show(*page);
    shown.window->show();
    // Gets the first frame out of the way, so the loop measures scrolling and not opening.
    nextFrame(*shown.window);
    const qreal screen = shown.list->height();
    for (auto _ : state) {
        // With a list 700 high, contentY goes from 1400 to 2100. Once the end is reached, the next
        // step jumps back to the top, so the loop can run for any number of iterations.
        qreal y = shown.list->property("contentY").toReal() + screen;
        if (shown.list->property("atYEnd").toBool()) y = 0;
        shown.list->setProperty("contentY", y);
        if (!nextFrame(*shown.window)) state.SkipWithError("no frame");
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}

BENCHMARK(BM_DecodeDecryptRespond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond);
// Waiting for a frame uses little CPU time, so wall-clock time is what gets reported and what
// decides the number of iterations.
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Comes before benchmark::Initialize() because Qt takes its own options, such as -platform,
    // out of argv. Left in, they would be reported as unrecognized and end the run with 1.
    QGuiApplication application(argc, argv);
    setUpLookAndLanguage(application);
    installLogging();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
