// The inquiry period sheet ("设置问诊时间"): a start and an end, each a day and
// a time of day, picked in turn, checked, and sent for an agency or an
// inquiry order. The QML sheet opens the pickers this model asks for and
// hands back what the user picked or that the picker was cancelled.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "network/authed_http_client.h"
#include "page/send_action.h"

namespace agent {

class InquiryDurationAddonViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order's details")

    // What the two entries show: the picked text, or the prompt while it is empty.
    Q_PROPERTY(QString startEntryText READ startEntryText NOTIFY changed)
    Q_PROPERTY(QString endEntryText READ endEntryText NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    // The selectable days of the pickers (yyyy-MM-dd) and the end time's preset.
    Q_PROPERTY(QString startFirstDay READ startFirstDay NOTIFY changed)
    Q_PROPERTY(QString startLastDay READ startLastDay NOTIFY changed)
    Q_PROPERTY(QString endFirstDay READ endFirstDay NOTIFY changed)
    Q_PROPERTY(QString endLastDay READ endLastDay NOTIFY changed)
    Q_PROPERTY(int endPresetHour READ endPresetHour NOTIFY changed)
    Q_PROPERTY(int endPresetMinute READ endPresetMinute NOTIFY changed)
    Q_PROPERTY(agent::SendAction* submitAction READ submitAction CONSTANT)
    // A day was picked: the sheet asks before it drops the picks.
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)

  public:
    // `isAgent`: an agency order (else an inquiry order). `today` gives the
    // current day (tests fix it).
    InquiryDurationAddonViewModel(QString orderId, bool isAgent,
                                  std::function<QDate()> today = &QDate::currentDate,
                                  QObject* parent = nullptr);

    QString startEntryText() const;
    QString endEntryText() const;
    QString startText() const { return startText_; }
    QString endText() const { return endText_; }
    QString startDay() const { return startDay_; }
    QString startTime() const { return startTime_; }
    QString endDay() const { return endDay_; }
    QString endTime() const { return endTime_; }
    QString startFirstDay() const;
    QString startLastDay() const;
    QString endFirstDay() const { return startDay_; }
    QString endLastDay() const;
    int endPresetHour() const;
    int endPresetMinute() const;
    bool dirty() const { return !startDay_.isEmpty() || !endDay_.isEmpty(); }

    // The start: a day ("" when none was picked; true when the time picker
    // should follow), then a time or its cancellation.
    Q_INVOKABLE bool pickStartDay(const QString& day);
    Q_INVOKABLE void pickStartTime(int hour, int minute);
    Q_INVOKABLE void cancelStartTime();

    // Whether the end may be picked now (else an alert says why).
    Q_INVOKABLE bool beginEnd();
    Q_INVOKABLE bool pickEndDay(const QString& day);
    Q_INVOKABLE void pickEndTime(int hour, int minute);
    Q_INVOKABLE void cancelEndTime();

    // "提交": sends the period when both texts are set (else an alert), once
    // (submitAction's press policy). A refusal shows the back end's message
    // and keeps the sheet with its values.
    Q_INVOKABLE void submit();
    SendAction* submitAction() { return &submit_; }

    // "07:05".
    static QString timeText(int hour, int minute);

  signals:
    void changed();
    // An alert titled "提示" with the one button "确定".
    void alertRequested(const QString& text);
    // The back end took the period: the sheet closes and so does the order's
    // detail dialog.
    void accepted();

  private:
    void clearStart();
    void clearEnd();

    AuthedHttpClient client_;
    const QString orderId_;
    const bool isAgent_;
    std::function<QDate()> today_;
    QString startDay_, startTime_, startText_;
    QString endDay_, endTime_, endText_;
    SendAction submit_;
};

}  // namespace agent
