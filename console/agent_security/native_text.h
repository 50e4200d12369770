// Text crossing into and out of libagent_security: NUL-terminated UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

namespace agent {

// A buffer owned by the caller for the duration of one native call.
inline QByteArray toNativeText(const QString& text) {
    return text.toUtf8();
}

// Copies a returned text at once; a null pointer reads as the empty text.
inline QString fromNativeText(const char* text) {
    return text == nullptr ? QString() : QString::fromUtf8(text);
}

}  // namespace agent
