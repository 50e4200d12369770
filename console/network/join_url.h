// Joins a request path to a client's base address as text, then collapses
// doubled slashes in the path and resolves "." and ".." segments, so that
// "../api/upload" on https://host/manager/ addresses https://host/api/upload.
#pragma once

#include <QString>
#include <QUrl>

namespace agent {

QUrl joinUrl(const QUrl& base, const QString& path);

}  // namespace agent
