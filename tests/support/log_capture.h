// Every log message of every level and category while it lives.
#pragma once

#include <QString>
#include <QStringList>

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const;
    bool contains(const QString& text) const;
    // The lines that contain `text`.
    int count(const QString& text) const;
};
