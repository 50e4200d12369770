// How long a refusal for too many requests (429) asks the console to wait:
// its Retry-After header, read as seconds or as an HTTP date, and the words
// that tell staff.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace agent {

// Whole seconds to wait, rounded up; none when the header is missing or
// unreadable. A date already past waits 0 seconds.
std::optional<qint64> retryAfterSeconds(const QByteArray& header, const QDateTime& now);

// "请 30 秒后再试", "请 2 分钟后再试" (minutes rounded up from 60 seconds on),
// "请稍后再试" for 0 seconds.
QString waitText(qint64 seconds);

// The refusal's message with the wait after it: "登录失败次数过多，请稍后再试"
// and 30 seconds give "登录失败次数过多，请 30 秒后再试"; a message that does
// not end in "请稍后再试" gets "（请 30 秒后再试）".
QString withWait(const QString& message, qint64 seconds);

}  // namespace agent
