#include "ui/text_limit.h"

#include <algorithm>

namespace agent {
namespace {

bool startsPair(const QString& text, qsizetype at) {
    return at + 1 < text.size() && text.at(at).isHighSurrogate() &&
           text.at(at + 1).isLowSurrogate();
}

// The first `characters` characters of `text`, never half of a pair.
QString leadingCharacters(const QString& text, int characters) {
    qsizetype end = 0;
    for (int taken = 0; taken < characters && end < text.size(); ++taken)
        end += startsPair(text, end) ? 2 : 1;
    return text.left(end);
}

qsizetype commonPrefix(QStringView a, QStringView b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < most && a.at(length) == b.at(length)) ++length;
    return length;
}

qsizetype commonSuffix(QStringView a, QStringView b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < most && a.at(a.size() - 1 - length) == b.at(b.size() - 1 - length)) ++length;
    return length;
}

}  // namespace

int characterCount(const QString& text) {
    int count = 0;
    for (qsizetype at = 0; at < text.size(); ++count) at += startsPair(text, at) ? 2 : 1;
    return count;
}

LimitedEdit limitEdit(const QString& before, const QString& after, int cursor, int limit) {
    LimitedEdit kept{after, cursor, 0, 0, {}};
    if (limit < 0 || characterCount(after) <= limit) return kept;

    // The edit replaced before[prefix, before.size() - suffix) with
    // after[prefix, after.size() - suffix). The cursor ends the inserted
    // text, which tells where in a run of equal characters it went.
    const qsizetype afterCursor = std::clamp<qsizetype>(cursor, 0, after.size());
    qsizetype suffix = after.size() - afterCursor;
    if (suffix > before.size() ||
        QStringView(after).right(suffix) != QStringView(before).right(suffix))
        suffix = commonSuffix(before, after);
    qsizetype prefix = commonPrefix(QStringView(after).left(after.size() - suffix),
                                    QStringView(before).left(before.size() - suffix));
    // Whole characters only on either side of the edit.
    if (prefix > 0 && after.at(prefix - 1).isHighSurrogate()) --prefix;
    if (suffix > 0 && after.at(after.size() - suffix).isLowSurrogate()) --suffix;

    const QString inserted = after.mid(prefix, after.size() - suffix - prefix);
    if (inserted.isEmpty()) return kept;  // only removed: a text already too long may shrink
    const int room =
        limit - characterCount(after.left(prefix)) - characterCount(after.right(suffix));
    const QString fitting = leadingCharacters(inserted, std::max(room, 0));

    const int start = static_cast<int>(prefix);
    const int end = static_cast<int>(after.size() - suffix);
    if (!fitting.isEmpty())
        return {after.left(prefix) + fitting + after.right(suffix),
                static_cast<int>(prefix + fitting.size()),
                start + static_cast<int>(fitting.size()),
                end,
                {}};
    // Nothing fits: the edit goes whole, and what it replaced comes back.
    const QString replaced = before.mid(prefix, before.size() - suffix - prefix);
    return {before, start, start, end, replaced};
}

QVariantMap TextLimit::fit(const QString& before, const QString& after, int cursor,
                           int limit) const {
    const LimitedEdit edit = limitEdit(before, after, cursor, limit);
    return {{QStringLiteral("changed"), edit.changed()},
            {QStringLiteral("text"), edit.text},
            {QStringLiteral("cursor"), edit.cursor},
            {QStringLiteral("start"), edit.start},
            {QStringLiteral("end"), edit.end},
            {QStringLiteral("replacement"), edit.replacement}};
}

}  // namespace agent
