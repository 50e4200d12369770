// A list page that makes its rows on a worker thread: the rows and what the
// page keeps beside them arrive as one step, the newest answer wins even
// over one still being made, a page gone by then receives nothing, and the
// answer is let go once its rows exist.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <condition_variable>
#include <map>
#include <mutex>

#include "json/decode_error.h"
#include "json/fast_json.h"
#include "page/list_page_view_model.h"
#include "test_main.h"

using namespace agent;

namespace {

// Holds the worker that makes one answer's rows until the test opens it.
class Gate {
  public:
    void pass() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    bool entered() {
        const std::lock_guard lock(mutex_);
        return entered_;
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// Gates by the first text of an answer; an answer without one passes.
struct Gates {
    std::map<std::string, Gate> byFirst;
    std::mutex mutex;
    Qt::HANDLE builtOn = nullptr;

    Gate* of(const std::string& first) {
        const std::lock_guard lock(mutex);
        const auto found = byFirst.find(first);
        return found == byFirst.end() ? nullptr : &found->second;
    }
};

struct Delivered {
    int kept = 0;
    int shown = 0;
};

// Rows are the answer's texts; the page keeps their count beside them.
class AwayList : public ListPageViewModel {
  public:
    AwayList(std::shared_ptr<Gates> gates, std::shared_ptr<Delivered> delivered)
        : ListPageViewModel({"id"}, QStringLiteral("无"), nullptr),
          gates_(std::move(gates)),
          delivered_(std::move(delivered)) {}
    QList<Promise<Resp>> sent;
    qsizetype keptCount = -1;

  protected:
    Pending<Resp> fetch() override {
        sent.append(Promise<Resp>());
        return sent.last().pending();
    }
    QList<QVariantList> rowsOf(const Resp&) override { return {}; }
    RowsBuilder rowsBuilder() const override {
        return [gates = gates_](const Resp& resp) {
            QList<QVariantList> rows;
            std::string first;
            resp.result.view().forEachElement([&](JsonView text) {
                if (text.kind() != JsonView::Kind::String) throw DecodeError("not a text");
                if (first.empty()) first = std::string(text.string());
                rows.append({toQString(text.string())});
            });
            gates->builtOn = QThread::currentThreadId();
            if (Gate* gate = gates->of(first)) gate->pass();
            return BuiltRows{rows, std::make_shared<const qsizetype>(rows.size())};
        };
    }
    void keepBuilt(std::shared_ptr<const void> kept) override {
        ++delivered_->kept;
        keptCount = *std::static_pointer_cast<const qsizetype>(kept);
    }
    void rowsShown() override { ++delivered_->shown; }

  private:
    std::shared_ptr<Gates> gates_;
    std::shared_ptr<Delivered> delivered_;
};

Resp listAnswer(const std::string& json) {
    Resp resp;
    resp.success = true;
    resp.code = 200;
    resp.result = LazyJson(FastJsonDocument::parse(json));
    return resp;
}

QStringList shownIds(const ListPageViewModel& page) {
    QStringList ids;
    for (int row = 0; row < page.rows()->count(); ++row)
        ids.append(page.rows()->value(row, QStringLiteral("id")).toString());
    return ids;
}

// Everything the workers made has reached the UI thread's queue, and the
// queue has run.
void settleWorkers() {
    QVERIFY(QThreadPool::globalInstance()->waitForDone(15000));
    QCoreApplication::sendPostedEvents();
}

}  // namespace

class ListRowsAwayTest : public QObject {
    Q_OBJECT

  private slots:
    void rowsArriveInOneStepAndTheAnswerGoes() {
        auto gates = std::make_shared<Gates>();
        Gate& gate = gates->byFirst["a"];
        auto delivered = std::make_shared<Delivered>();
        AwayList page(gates, delivered);
        // Whenever the rows change, what the page keeps belongs to them.
        QList<qsizetype> keptAtChange;
        connect(page.rows(), &KeyedListModel::countChanged, &page,
                [&] { keptAtChange.append(page.keptCount); });

        page.reload();
        Resp resp = listAnswer(R"(["a","b","c"])");
        const std::weak_ptr<const FastJsonDocument> document = resp.result.document();
        page.sent[0].resolve(std::move(resp));
        page.sent.clear();
        QTRY_VERIFY(gate.entered());
        // While the rows are made the page still loads and shows nothing.
        QVERIFY(page.loading());
        QCOMPARE(page.rows()->count(), 0);
        QVERIFY(!page.empty());

        gate.open();
        QTRY_COMPARE(shownIds(page), QStringList({"a", "b", "c"}));
        QVERIFY(!page.loading());
        QCOMPARE(keptAtChange, QList<qsizetype>({3}));
        QCOMPARE(delivered->shown, 1);
        QVERIFY(gates->builtOn != QThread::currentThreadId());
        QVERIFY(document.expired());
    }

    // An older answer whose rows are made after a newer one's, or before
    // it, is never shown.
    void theNewestAnswerWins_data() {
        QTest::addColumn<bool>("olderFinishesFirst");
        QTest::newRow("the older is made first") << true;
        QTest::newRow("the newer is made first") << false;
    }
    void theNewestAnswerWins() {
        QFETCH(bool, olderFinishesFirst);
        auto gates = std::make_shared<Gates>();
        Gate& older = gates->byFirst["old"];
        Gate& newer = gates->byFirst["new"];
        auto delivered = std::make_shared<Delivered>();
        AwayList page(gates, delivered);
        QStringList everShown;
        connect(page.rows(), &KeyedListModel::countChanged, &page,
                [&] { everShown += shownIds(page); });

        page.reload();
        page.sent[0].resolve(listAnswer(R"(["old","older"])"));
        QTRY_VERIFY(older.entered());
        page.reload();
        page.sent[1].resolve(listAnswer(R"(["new"])"));
        QTRY_VERIFY(newer.entered());

        if (olderFinishesFirst) {
            older.open();
            // The older one's rows reach the page while the newer are made.
            QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 1);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(page.rows()->count(), 0);
            QVERIFY(page.loading());
            newer.open();
        } else {
            newer.open();
            QTRY_COMPARE(shownIds(page), QStringList({"new"}));
            older.open();
        }
        settleWorkers();
        QCOMPARE(shownIds(page), QStringList({"new"}));
        QCOMPARE(everShown, QStringList({"new"}));
        QCOMPARE(delivered->kept, 1);
        QCOMPARE(delivered->shown, 1);
    }

    void aPageGoneReceivesNothing() {
        auto gates = std::make_shared<Gates>();
        Gate& gate = gates->byFirst["a"];
        auto delivered = std::make_shared<Delivered>();
        auto* page = new AwayList(gates, delivered);
        page->reload();
        page->sent[0].resolve(listAnswer(R"(["a"])"));
        QTRY_VERIFY(gate.entered());
        delete page;
        gate.open();
        settleWorkers();
        QCOMPARE(delivered->kept, 0);
        QCOMPARE(delivered->shown, 0);
    }

    // A builder that throws shows as a failed load, as rowsOf would.
    void anUnreadableAnswerFails() {
        auto gates = std::make_shared<Gates>();
        auto delivered = std::make_shared<Delivered>();
        AwayList page(gates, delivered);
        page.reload();
        page.sent[0].resolve(listAnswer(R"([1])"));
        QTRY_COMPARE(page.failureText(), Resp::busy().message);
        QVERIFY(!page.loading());
        QCOMPARE(delivered->kept, 0);
    }
};

AGENT_TEST_MAIN(ListRowsAwayTest, Core)
#include "list_rows_away_test.moc"
