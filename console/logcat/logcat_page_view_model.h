// The request log page ("请求信息"): the back end's logged requests of a range
// of whole days that the user picks. Nothing is asked before a range is
// chosen; a pull asks again for the same range.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QString>
#include <optional>

#include "entity/logcat_respond_entity.h"
#include "logcat/logcat_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class LogcatPageViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    Q_PROPERTY(bool hasRange READ hasRange NOTIFY rangeChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY rangeChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY rangeChanged)
    // The picker's earliest day, an ISO date.
    Q_PROPERTY(QString firstSelectableDate READ firstSelectableDate CONSTANT)

  public:
    // Rows: entryKey, title, subtitle. Sends nothing yet.
    explicit LogcatPageViewModel(QObject* parent = nullptr);

    bool hasRange() const { return range_.has_value(); }
    QString startText() const { return range_ ? range_->first : QString(); }
    QString endText() const { return range_ ? range_->second : QString(); }
    QString firstSelectableDate() const;
    // The picker's latest day (today), an ISO date: asked each time it opens.
    Q_INVOKABLE QString lastSelectableDate() const;

    // The days picked (ISO dates, both included): sends the range. A day
    // outside the picker's bounds, or an end before the start, is refused
    // (false) and sends nothing.
    Q_INVOKABLE bool chooseRange(const QString& firstDay, const QString& lastDay);

  signals:
    void rangeChanged();

  protected:
    Pending<Resp> fetch() override;
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    AuthedHttpClient client_;
    LogcatMixin logcatMixin_{client_};
    std::optional<std::pair<QString, QString>> range_;
};

}  // namespace agent
