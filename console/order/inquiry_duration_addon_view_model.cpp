/*
 * Collects the start and end of an inquiry period in steps and sends them for an agency or an
 * inquiry order. Each side goes from day to time: a pick of a day returns whether to go on to the
 * time, and cancelling clears that side. beginEnd holds back the end until the start has both
 * parts, and pickEndTime accepts only an end after the start. The two texts serve both as what is
 * displayed and as what submit sends.
 */
#include "order/inquiry_duration_addon_view_model.h"

#include <QDateTime>

#include "page/sheet_answer.h"

namespace agent {
namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Text that does not parse gives an invalid QDateTime, which pickEndTime tests for. Without an
// offset in the text the result is local time, so start and end compare on the same clock.
QDateTime localDateTime(const QString& text) {
    // "yyyy-MM-dd HH:mm": the blank stands for the "T" of the ISO form.
    QString iso = text;
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(iso, Qt::ISODate);
}

}  // namespace

InquiryDurationAddonViewModel::InquiryDurationAddonViewModel(QString orderId, bool isAgent,
                                                             std::function<QDate()> today,
                                                             QObject* parent)
    : QObject(parent), orderId_(std::move(orderId)), isAgent_(isAgent), today_(std::move(today)) {}

// Pads to two digits, so 9 and 5 give "09:05". The fixed width is needed because the end presets
// cut the hour and minute out of startTime_ by position.
QString InquiryDurationAddonViewModel::timeText(int hour, int minute) {
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QString InquiryDurationAddonViewModel::startEntryText() const {
    return startText_.isEmpty() ? QStringLiteral("请选择问诊开始时间") : startText_;
}

QString InquiryDurationAddonViewModel::endEntryText() const {
    return endText_.isEmpty() ? QStringLiteral("请选择问诊结束时间") : endText_;
}

// today_ is called on each read, so the limits follow the current day while the dialog stays open.
// It must hold a callable.
QString InquiryDurationAddonViewModel::startFirstDay() const {
    return today_().addDays(-60).toString(kDayFormat);
}

QString InquiryDurationAddonViewModel::startLastDay() const {
    return today_().toString(kDayFormat);
}

QString InquiryDurationAddonViewModel::endLastDay() const {
    return today_().toString(kDayFormat);
}

// On the start's own day the end picker opens at the start time, for example 9 and 5 for "09:05";
// on another day it opens at 0:00.
int InquiryDurationAddonViewModel::endPresetHour() const {
    return endDay_ == startDay_ ? startTime_.left(2).toInt() : 0;
}

int InquiryDurationAddonViewModel::endPresetMinute() const {
    return endDay_ == startDay_ ? startTime_.mid(3, 2).toInt() : 0;
}

// Day and time go together with the text, because beginEnd looks at those two and would otherwise
// let the end be picked for a cancelled start.
void InquiryDurationAddonViewModel::clearStart() {
    startDay_.clear();
    startTime_.clear();
    startText_.clear();
}

void InquiryDurationAddonViewModel::clearEnd() {
    endDay_.clear();
    endTime_.clear();
    endText_.clear();
}

// An empty day means the picker was cancelled and drops the whole start. Otherwise the text is the
// day alone until pickStartTime adds the time.
bool InquiryDurationAddonViewModel::pickStartDay(const QString& day) {
    startDay_ = day;
    startText_ = day;
    if (day.isEmpty()) clearStart();
    emit changed();
    return !day.isEmpty();
}

// Needs the day from pickStartDay, as the text is built from startDay_ and the new time.
void InquiryDurationAddonViewModel::pickStartTime(int hour, int minute) {
    startTime_ = timeText(hour, minute);
    startText_ = startDay_ + QLatin1Char(' ') + startTime_;
    emit changed();
}

void InquiryDurationAddonViewModel::cancelStartTime() {
    clearStart();
    emit changed();
}

bool InquiryDurationAddonViewModel::beginEnd() {
    if (startDay_.isEmpty() || startTime_.isEmpty()) {
        emit alertRequested(QStringLiteral("请选择问诊开始时间"));
        return false;
    }
    return true;
}

bool InquiryDurationAddonViewModel::pickEndDay(const QString& day) {
    endDay_ = day;
    endText_ = day;
    if (day.isEmpty()) clearEnd();
    emit changed();
    return !day.isEmpty();
}

void InquiryDurationAddonViewModel::pickEndTime(int hour, int minute) {
    endTime_ = timeText(hour, minute);
    const QString candidate = endDay_ + QLatin1Char(' ') + endTime_;
    const QDateTime start = localDateTime(startText_);
    const QDateTime end = localDateTime(candidate);
    // The comparison is strict, so an end equal to the start is refused, as is a text that does
    // not parse. A refusal empties only endText_, which is enough for submit to reject the period;
    // the picked day and time stay.
    if (start.isValid() && end.isValid() && start < end) {
        endText_ = candidate;
    } else {
        endText_.clear();
        emit alertRequested(QStringLiteral("问诊结束时间早于开始时间请重新设置"));
    }
    emit changed();
}

void InquiryDurationAddonViewModel::cancelEndTime() {
    clearEnd();
    emit changed();
}

// Readiness comes first, so a press while submit_ is not ready raises no alert. The texts go out
// as shown, and isAgent_ only decides which request carries them.
void InquiryDurationAddonViewModel::submit() {
    if (!submit_.ready()) return;
    if (startText_.isEmpty() || endText_.isEmpty()) {
        emit alertRequested(QStringLiteral("请正确填写问诊时间"));
        return;
    }
    const auto sent = submit_.send([&] {
        return isAgent_ ? client_.commitAgentDuration(orderId_, startText_, endText_)
                        : client_.commitInquiryDuration(orderId_, startText_, endText_);
    });
    // A stored period says nothing (the reloaded list shows it); a refusal
    // says why.
    if (sent)
        reportSheetAnswer(
            this, *sent, [this] { emit accepted(); }, AcceptedMessage::Silent);
}

}  // namespace agent
