/*
 * Loads the rows of a list page and keeps its table, actions and freshness watch in step with
 * them. reload() numbers a request and sends fetch()'s answer to finish(), which builds the rows
 * on the spot or, when the page supplies a builder, has buildAway() make them on a pool thread for
 * showBuilt(). Both ends compare the request number with latest_, so an overtaken answer is
 * dropped. Page state is changed on the UI thread; the worker touches just its own copies.
 */
#include "page/list_page_view_model.h"

#include <QPointer>
#include <QThreadPool>
#include <optional>

#include "core/freed_memory.h"
#include "page/complete_entity.h"
#include "page/page_log.h"

namespace agent {
namespace {

// Rows from which on the memory an answer leaves behind is worth handing back.
constexpr int kLargeList = 5000;

}  // namespace

ListPageViewModel::ListPageViewModel(QList<QByteArray> roles, QString emptyText, QObject* parent)
    : QObject(parent), rows_(std::move(roles)), emptyText_(std::move(emptyText)) {
    connect(&rows_, &KeyedListModel::countChanged, this, &ListPageViewModel::stateChanged);
    // F5 and Ctrl+R on the list ask its table for a reload.
    connect(&table_, &ListTable::reloadRequested, this, &ListPageViewModel::reload);
    table_.setRowsLoaded(false);
}

void ListPageViewModel::reload() {
    // By the first request the page is fully made, so its own type names
    // what its table remembers, unless the page named it otherwise.
    if (!table_.hasMemoryKey()) table_.setMemoryKey(QString::fromUtf8(metaObject()->className()));
    // If request 5 starts while 4 is running, the answer to 4 finds latest_ at 5 and changes
    // nothing, not even running_, which the answer to 5 clears.
    const int request = ++latest_;
    running_ = true;
    actions_.reloadStarted();
    // Cleared when the request starts, not when it is answered, so the answer cannot wipe out news
    // of a change that came in meanwhile.
    if (freshness_) freshness_->reloaded();
    failureText_.clear();
    emit stateChanged();
    Pending<Resp> pending;
    // A fetch() that throws becomes a failed answer, so it also ends in finish() and the page does
    // not stay in its running state.
    try {
        pending = fetch();
    } catch (const std::exception& error) {
        pending = Pending<Resp>::failed(QString::fromUtf8(error.what()));
    }
    pending.handle(
        this, [this, request](const Resp& resp) { finish(request, &resp, {}); },
        [this, request](const QString& error) { finish(request, nullptr, error); });
}

void ListPageViewModel::setShows(DataKinds kinds) {
    // The first call decides: a later one leaves the kinds and the watch as they are.
    if (freshness_) return;
    freshness_ = new FreshnessWatch(
        kinds, [this] { reload(); }, this);
    connect(freshness_, &FreshnessWatch::outdated, this, [this] {
        // Marks the newest request sent before the news. With latest_ at 5, the rows of request 5
        // may lack the change, while request 6 is sent after it.
        outdatedUpTo_ = latest_;
        table_.setRowsCurrent(rowsCurrent());
        emit stateChanged();
    });
}

void ListPageViewModel::setShown(bool shown) {
    if (!freshness_ || freshness_->shown() == shown) return;
    freshness_->setShown(shown);
    emit shownChanged();
}

void ListPageViewModel::changedHere() {
    if (freshness_) DataFreshness::instance().markChanged(freshness_->shows(), this);
}

RespHandler ListPageViewModel::reloadAfterSubmit(AfterRefusal refusal) {
    QPointer<ListPageViewModel> self(this);
    return [self, refusal](const Resp& resp) {
        // The answer of a form can arrive after this page is gone; then nothing is marked or
        // reloaded.
        if (!self) return;
        if (resp.success) self->changedHere();
        if (resp.success || refusal == AfterRefusal::Reload) self->reload();
    };
}

QString ListPageViewModel::unreadableText() const {
    if (unreadableCount_ == 0) return {};
    return QStringLiteral("有 %1 条记录无法显示").arg(unreadableCount_);
}

void ListPageViewModel::showUnreadable(int count, const std::string& reasons) {
    // A count of 0 is stored and passed to the table as well, which clears the count left by an
    // earlier answer; it just writes no log line.
    unreadableCount_ = count;
    table_.setUnreadableCount(unreadableCount_);
    if (unreadableCount_ == 0) return;
    qCCritical(lcPage).noquote() << metaObject()->className() << "left out" << unreadableCount_
                                 << "unreadable records:" << QString::fromStdString(reasons);
}

void ListPageViewModel::showUnreadableAnswer() {
    failureText_ = Resp::busy().message;
}

void ListPageViewModel::showRows(int request, QList<QVariantList> rows) {
    rows_.setRows(std::move(rows));
    shownRequest_ = request;
    table_.setRowsCurrent(rowsCurrent());
    actions_.listReloaded();
}

// What a worker made of an answer, or why it could not.
struct ListPageViewModel::BuiltAnswer {
    BuiltRows built;
    int unreadableCount = 0;
    std::string unreadableReasons;
    std::optional<QString> error;
};

void ListPageViewModel::buildAway(int request, const Resp& resp, RowsBuilder build) {
    QPointer<ListPageViewModel> self(this);
    // Shared so that the lambda, whose captures are const, can still empty the answer once the
    // rows are built.
    auto answer = std::make_shared<Resp>(resp);
    QThreadPool::globalInstance()->start([self, request, answer, build = std::move(build)] {
        auto made = std::make_shared<BuiltAnswer>();
        {
            // Surrounds the build on the worker and is read after the catch, so what was left out
            // is also recorded when build() throws.
            UnreadableRecords unreadable;
            try {
                made->built = build(*answer);
            } catch (...) {
                made->error = detail::describeException(std::current_exception());
            }
            made->unreadableCount = unreadable.count();
            made->unreadableReasons = unreadable.reasons();
        }
        // The answer goes as soon as its rows exist (unless a caller still
        // holds its own copy).
        *answer = Resp();
        // The page is tested on the UI thread, where it lives. A test on the worker could pass
        // just before the page is deleted.
        detail::postToUiThread([self, request, made] {
            if (self) self->showBuilt(request, *made);
        });
    });
}

void ListPageViewModel::showBuilt(int request, BuiltAnswer& made) {
    // finish() checked the number before the build began, but a reload may have started while the
    // worker was busy.
    if (request != latest_) return;  // a newer request is on its way
    running_ = false;
    answered_ = true;
    if (made.error) {
        qCCritical(lcPage).noquote() << "unreadable list result:" << *made.error;
        showUnreadableAnswer();
    } else {
        // The kept part is handed over before the rows, so whatever reacts to the row signals
        // comes after it.
        keepBuilt(std::move(made.built.kept));
        showRows(request, std::move(made.built.rows));
        showUnreadable(made.unreadableCount, made.unreadableReasons);
        table_.setRowsLoaded(true);
        rowsShown();
    }
    emit stateChanged();
    emit answered();
    // A large list leaves its answer's memory freed, but with the allocator.
    if (rows_.count() >= kLargeList) returnFreedMemoryLater();
}

void ListPageViewModel::finish(int request, const Resp* resp, const QString& error) {
    if (request != latest_) return;  // a newer request is on its way
    if (resp && resp->success) {
        // Returns with running_ still set: the page counts as loading until showBuilt() takes the
        // rows.
        if (RowsBuilder build = rowsBuilder()) return buildAway(request, *resp, std::move(build));
    }
    running_ = false;
    answered_ = true;
    if (resp && resp->success) {
        try {
            UnreadableRecords unreadable;
            // rowsOf() runs before showRows() is entered, so when it throws the old rows stay in
            // place and the failure text is set beside them.
            showRows(request, rowsOf(*resp));
            showUnreadable(unreadable.count(), unreadable.reasons());
            table_.setRowsLoaded(true);
            rowsShown();
        } catch (const std::exception& unreadable) {
            qCCritical(lcPage) << "unreadable list result:" << unreadable.what();
            showUnreadableAnswer();
        }
    } else if (resp) {
        // A refusal without a message falls back to the busy text, so the failure is not left
        // blank.
        failureText_ = resp->message.isEmpty() ? Resp::busy().message : resp->message;
    } else {
        qCCritical(lcPage).noquote() << "loading a list failed:" << error;
        failureText_ = Resp::busy().message;
    }
    emit stateChanged();
    emit answered();
}

}  // namespace agent
