#include "network/resp.h"

#include <QDateTime>
#include <QLocale>

namespace agent {
namespace {

QString resultText(const LazyJson& result) {
    // A missing result and a JSON null both print as null.
    if (!result || result->is_null()) return QStringLiteral("null");
    // A bare text shows as itself, like any other value's own text form.
    if (result->is_string()) return toQString(result->get_ref<const Json::string_t&>());
    return toQString(dumpJson(*result));
}

}  // namespace

Resp Resp::busy() {
    Resp resp;
    resp.code = 500;
    resp.success = false;
    resp.message = QStringLiteral("系统繁忙");
    resp.timestamp = QDateTime::currentMSecsSinceEpoch();
    return resp;
}

Resp Resp::tooLarge(qint64 largestBytes) {
    Resp resp = busy();
    // In units of 1024 * 1024 bytes with up to six significant digits: 10485760 shows as 10 and
    // 1572864 as 1.5.
    const double megabytes = double(largestBytes) / (1024.0 * 1024.0);
    resp.message =
        QStringLiteral("数据量过大（超过 %1 MB），无法读取；可在设置中调大 largestAnswer")
            .arg(QLocale::c().toString(megabytes, 'g', 6));
    return resp;
}

QString Resp::debugText() const {
    // The values go in through one arg() call with several arguments. Chained calls would also
    // replace a "%4" that happened to stand inside the message.
    return QStringLiteral(
               "{\n"
               "  \"code\": %1,\n"
               "  \"success\": %2,\n"
               "  \"message\": \"%3\",\n"
               "  \"result\": %4 ,\n"
               "  \"timestamp\": %5\n"
               "}\n"
               "    ")
        .arg(QString::number(code), success ? QStringLiteral("true") : QStringLiteral("false"),
             message, resultText(result), QString::number(timestamp));
}

}  // namespace agent
