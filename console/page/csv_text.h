// Rows as a CSV file that spreadsheet programs open correctly: UTF-8 with a
// byte-order mark (without it they guess a legacy code page and garble
// Chinese), a header row, CRLF line ends and RFC 4180 quoting of commas,
// quotes and line breaks. A cell that a spreadsheet would read as a formula
// (starting with = + - @, a tab or a carriage return) gets a leading
// apostrophe, so exported data can never run as a formula on a colleague's
// machine.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace agent {

QString csvCell(const QString& text);
QByteArray csvFile(const QStringList& header, const QList<QStringList>& rows);

}  // namespace agent
