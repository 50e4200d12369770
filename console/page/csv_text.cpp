/*
 * Turns a header and rows of text into the bytes of one CSV file: csvFile builds the whole text
 * line by line, passing each cell through csvCell, and encodes it once at the end.
 */
#include "page/csv_text.h"

namespace agent {
namespace {

bool readsAsFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

}  // namespace

QString csvCell(const QString& text) {
    // The apostrophe goes on before the quoting, so it lands inside the quotes: =A,B becomes
    // "'=A,B".
    QString cell = readsAsFormula(text) ? QStringLiteral("'") + text : text;
    const bool quoted =
        cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
    if (!quoted) return cell;
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

QByteArray csvFile(const QStringList& header, const QList<QStringList>& rows) {
    QString text;
    auto appendLine = [&text](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) text += u',';
            text += csvCell(cells[i]);
        }
        text += QStringLiteral("\r\n");
    };
    appendLine(header);
    for (const QStringList& row : rows) appendLine(row);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace agent
