#include "page/list_page_view_model.h"

#include <QPointer>

#include "page/complete_entity.h"
#include "page/page_log.h"

namespace agent {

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
    const int request = ++latest_;
    running_ = true;
    actions_.reloadStarted();
    if (freshness_) freshness_->reloaded();
    failureText_.clear();
    emit stateChanged();
    Pending<Resp> pending;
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
    if (freshness_) return;
    freshness_ = new FreshnessWatch(
        kinds, [this] { reload(); }, this);
    connect(freshness_, &FreshnessWatch::outdated, this, [this] {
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
        if (!self) return;
        if (resp.success) self->changedHere();
        if (resp.success || refusal == AfterRefusal::Reload) self->reload();
    };
}

QString ListPageViewModel::unreadableText() const {
    if (unreadableCount_ == 0) return {};
    return QStringLiteral("有 %1 条记录无法显示").arg(unreadableCount_);
}

void ListPageViewModel::showUnreadable(const UnreadableRecords& unreadable) {
    unreadableCount_ = unreadable.count();
    table_.setUnreadableCount(unreadableCount_);
    if (unreadableCount_ == 0) return;
    qCCritical(lcPage).noquote() << metaObject()->className() << "left out" << unreadableCount_
                                 << "unreadable records:"
                                 << QString::fromStdString(unreadable.reasons());
}

void ListPageViewModel::finish(int request, const Resp* resp, const QString& error) {
    if (request != latest_) return;  // a newer request is on its way
    running_ = false;
    answered_ = true;
    if (resp && resp->success) {
        try {
            UnreadableRecords unreadable;
            rows_.setRows(rowsOf(*resp));
            shownRequest_ = request;
            table_.setRowsCurrent(rowsCurrent());
            actions_.listReloaded();
            showUnreadable(unreadable);
            table_.setRowsLoaded(true);
            rowsShown();
        } catch (const std::exception& unreadable) {
            qCCritical(lcPage) << "unreadable list result:" << unreadable.what();
            failureText_ = Resp::busy().message;
        }
    } else if (resp) {
        failureText_ = resp->message.isEmpty() ? Resp::busy().message : resp->message;
    } else {
        qCCritical(lcPage).noquote() << "loading a list failed:" << error;
        failureText_ = Resp::busy().message;
    }
    emit stateChanged();
    emit answered();
}

}  // namespace agent
