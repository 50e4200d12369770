// The base of every list page: the list request, the rows and four honest
// states. The newest request wins: an answer to an older one is dropped. The
// rows already shown stay while a reload runs; an answer replaces them by
// key, so the list keeps its scroll position.
//
// States, for QML: `loading` while a request runs and no rows are shown;
// `failureText` (the back end's message, or "系统繁忙") with a retry after a
// failed load; `empty` with `emptyText` after a successful load without
// rows; otherwise the rows. A failed reload keeps the rows it had.
//
// Records of an answer that cannot be read are left out of the rows and
// said: `unreadableText` names how many, the table's count says it too, and
// the reasons are logged once per answer. An answer that is no list at all
// is a failure.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "core/pending.h"
#include "network/resp.h"
#include "page/data_freshness.h"
#include "page/keyed_list_model.h"
#include "page/list_table.h"
#include "page/resp_handler.h"
#include "page/row_actions.h"

namespace agent {

class UnreadableRecords;

class ListPageViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a list page makes its own")

    Q_PROPERTY(agent::KeyedListModel* rows READ rows CONSTANT)
    // The rows as shown: searched, sorted, counted, exported.
    Q_PROPERTY(agent::ListTable* table READ table CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    // The page is on screen (its list status says so): a change of the kinds
    // it shows, made elsewhere, reloads it now, or when it shows again.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // False while the rows shown are older than a change made elsewhere (a
    // page shown again before its reload is in): their actions do nothing.
    Q_PROPERTY(bool rowsCurrent READ rowsCurrent NOTIFY stateChanged)
    // Records of the shown answer that could not be read; the text says so
    // ("有 2 条记录无法显示"), empty when every record shows.
    Q_PROPERTY(int unreadableCount READ unreadableCount NOTIFY stateChanged)
    Q_PROPERTY(QString unreadableText READ unreadableText NOTIFY stateChanged)

  public:
    KeyedListModel* rows() { return &rows_; }
    const KeyedListModel* rows() const { return &rows_; }
    ListTable* table() { return &table_; }
    // The press policy of the rows' sending controls (delete, switch).
    RowActions* actions() { return &actions_; }
    bool shown() const { return freshness_ && freshness_->shown(); }
    void setShown(bool shown);
    // Whether a change made elsewhere waits for this page to reload.
    bool stale() const { return freshness_ && freshness_->stale(); }
    bool rowsCurrent() const { return outdatedUpTo_ < 0 || shownRequest_ > outdatedUpTo_; }
    // This page changed what it shows on the back end (and reloads itself):
    // the other pages that show the same kinds hear of it.
    void changedHere();

    // What a refused submit does to the list.
    enum class AfterRefusal { KeepRows, Reload };
    // The handler an opener hands its form: a saved form reloads this page
    // and tells the others; a refused one reloads too where the back end
    // may have changed meanwhile. Nothing runs once the page is gone.
    RespHandler reloadAfterSubmit(AfterRefusal refusal = AfterRefusal::KeepRows);
    bool loading() const { return running_ && rows_.count() == 0; }
    QString failureText() const { return failureText_; }
    bool empty() const {
        return answered_ && !running_ && failureText_.isEmpty() && rows_.count() == 0;
    }
    QString emptyText() const { return emptyText_; }
    int unreadableCount() const { return unreadableCount_; }
    QString unreadableText() const;

    // Sends the list request; its answer replaces whatever an older one shows.
    // A pull on the list asks for it too: the pull's indicator ends at once,
    // and the rows shown stay until the answer is in.
    Q_INVOKABLE void reload();

  signals:
    void stateChanged();
    void shownChanged();
    // The newest answer was shown (rows or failure).
    void answered();

  protected:
    // `roles`: the rows' roles, the id of the row's record first.
    ListPageViewModel(QList<QByteArray> roles, QString emptyText, QObject* parent);

    // The list request.
    virtual Pending<Resp> fetch() = 0;
    // The rows of a successful answer. May throw (an unreadable result),
    // which shows as a failure.
    virtual QList<QVariantList> rowsOf(const Resp& resp) = 0;
    // The kinds of data the page shows (for its freshness); once, when made.
    void setShows(DataKinds kinds);
    // Called once the rows of an answer are in the model.
    virtual void rowsShown() {}

    // The record shown by the row whose key is `rowKey`, among the records
    // rowsOf made the rows from (in their order); null when there is none or
    // the rows are older than a change made elsewhere (no action may use
    // what the back end no longer holds).
    template <class Record>
    const Record* recordOf(const QList<Record>& records, const QString& rowKey) const {
        return rowsCurrent() ? recordOfRow(rows_, records, rowKey) : nullptr;
    }

  private:
    void finish(int request, const Resp* resp, const QString& error);
    void showUnreadable(const UnreadableRecords& unreadable);

    KeyedListModel rows_;
    ListTable table_{&rows_};
    RowActions actions_;
    FreshnessWatch* freshness_ = nullptr;
    // The newest request when a change made elsewhere arrived (-1: none
    // did), and the request whose rows are shown.
    int outdatedUpTo_ = -1;
    int shownRequest_ = 0;
    QString emptyText_;
    QString failureText_;
    int latest_ = 0;
    bool running_ = false;
    bool answered_ = false;
    int unreadableCount_ = 0;
};

}  // namespace agent
