#include "network/resp.h"

#include <QDateTime>

namespace agent {
namespace {

QString resultText(const LazyJson& result) {
    if (!result || result->is_null()) return QStringLiteral("null");
    // A bare text shows as itself, like any other value's own text form.
    if (result->is_string()) return toQString(result->get_ref<const Json::string_t&>());
    // Asks for the JSON value, so a large fast-parsed list gets built just for this text.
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

QString Resp::debugText() const {
    // One arg() call with all five texts replaces in a single pass, so a "%1" inside message stays
    // as it is.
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
