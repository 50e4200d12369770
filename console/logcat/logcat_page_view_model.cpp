#include "logcat/logcat_page_view_model.h"

#include <QHash>

#include "logcat/logcat_texts.h"
#include "page/complete_entity.h"
#include "page/row_search_text.h"

namespace agent {

LogcatPageViewModel::LogcatPageViewModel(QObject* parent)
    : ListPageViewModel({"entryKey", "title", "subtitle", "time", "method", "address", "status",
                         "duration", "client", "request", "answer", "searchText"},
                        QStringLiteral("这段时间没有请求记录"), parent) {
    table()->setColumns(
        {{"title", QStringLiteral("请求"), true}, {"subtitle", QStringLiteral("详情")}});
    // A spreadsheet gets a column per field and the whole bodies, which the
    // rows cut to a few lines.
    table()->setExportColumns({{"time", QStringLiteral("时间")},
                               {"method", QStringLiteral("方法")},
                               {"address", QStringLiteral("地址")},
                               {"status", QStringLiteral("状态")},
                               {"duration", QStringLiteral("耗时（毫秒）")},
                               {"client", QStringLiteral("客户端地址")},
                               {"request", QStringLiteral("请求")},
                               {"answer", QStringLiteral("响应")}});
    // A reload key before a range is chosen has nothing to ask for.
    disconnect(table(), &ListTable::reloadRequested, this, nullptr);
    connect(table(), &ListTable::reloadRequested, this, [this] {
        if (hasRange()) reload();
    });
}

QString LogcatPageViewModel::firstSelectableDate() const {
    return logcat::firstSelectableDay().toString(Qt::ISODate);
}

QString LogcatPageViewModel::lastSelectableDate() const {
    return QDate::currentDate().toString(Qt::ISODate);
}

bool LogcatPageViewModel::chooseRange(const QString& firstDay, const QString& lastDay) {
    const QDate first = QDate::fromString(firstDay, Qt::ISODate);
    const QDate last = QDate::fromString(lastDay, Qt::ISODate);
    if (!first.isValid() || !last.isValid() || last < first ||
        first < logcat::firstSelectableDay() || last > QDate::currentDate())
        return false;
    range_ = {logcat::startTextOf(first), logcat::endTextOf(last)};
    emit rangeChanged();
    reload();
    return true;
}

Pending<Resp> LogcatPageViewModel::fetch() {
    if (!range_) return Pending<Resp>::failed(QStringLiteral("no range chosen"));
    return logcatMixin_.logcat(range_->first, range_->second);
}

QList<QVariantList> LogcatPageViewModel::rowsOf(const Resp& resp) {
    const QList<LogcatRespondEntity> entries = readCompleteList<LogcatRespondEntity>(resp.result);
    QList<QVariantList> rows;
    rows.reserve(entries.size());
    // Entries carry no id: the arrival time with the caller's address and
    // port names one, and a count tells apart the rare equal ones. A reload
    // of the same range so keeps the rows already shown in place.
    QHash<QString, int> seen;
    seen.reserve(entries.size());
    for (const LogcatRespondEntity& entry : entries) {
        QString key = entry.requestTime + QLatin1Char('|') + entry.requestIp + QLatin1Char(':') +
                      QString::number(entry.requestPort);
        const int repeat = seen[key]++;
        if (repeat > 0) key += QLatin1Char('#') + QString::number(repeat);
        const QString title = logcat::titleOf(entry);
        const QString subtitle = logcat::subtitleOf(entry);
        rows.append(
            {key, title, subtitle, entry.requestTime, entry.requestMethod, entry.requestUrl,
             QString::number(entry.status), logcat::durationOf(entry), logcat::clientOf(entry),
             entry.requestContent, entry.respondContent,
             rowSearchValue({title, subtitle}, {{QStringLiteral("请求内容:"), entry.requestContent},
                                                {QStringLiteral("应答内容:"), entry.respondContent},
                                                {QStringLiteral("用户:"), entry.userId}})});
    }
    return rows;
}

}  // namespace agent
