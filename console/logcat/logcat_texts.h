// What the request log page shows and sends: the texts of a chosen range of
// days, the picker's bounds, and each entry's title and subtitle. Long
// bodies are cut here, before any text layout sees them: a row shows only a
// few lines, and ten thousand rows of whole bodies would cost seconds.
#pragma once

#include <QDate>
#include <QString>

#include "entity/logcat_respond_entity.h"

namespace agent::logcat {

// The earliest day the range picker offers; the latest is today.
QDate firstSelectableDay();

// "2024-03-05 00:00:00": the first second of the day.
QString startTextOf(const QDate& day);
// "2024-03-05 23:59:59": the last second of the day.
QString endTextOf(const QDate& day);

// method url (requestTime) / From:ip:port ->serverPort / the request body.
QString titleOf(const LogcatRespondEntity& entry);
// status (respondTime) / the response body.
QString subtitleOf(const LogcatRespondEntity& entry);

// Milliseconds from the request's arrival to its response, as digits; ""
// when either time cannot be read ("yyyy-MM-dd HH:mm:ss", with or without
// ".zzz").
QString durationOf(const LogcatRespondEntity& entry);
// The caller's address and port, "ip:port".
QString clientOf(const LogcatRespondEntity& entry);

// At most `lines` lines of `text` and at most `characters` characters in
// all; a cut text ends with "…".
QString cutText(const QString& text, int lines, int characters);

// The most lines a row shows of each.
inline constexpr int kTitleLines = 4;
inline constexpr int kSubtitleLines = 3;

}  // namespace agent::logcat
