// Request addresses as the debug log may show them: without their query and
// with path segments that are secrets (the activation id) masked.
#pragma once

#include <QString>
#include <QUrl>

namespace agent {

QString loggableUrl(const QUrl& url);

}  // namespace agent
