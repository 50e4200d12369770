// Which rows pass a search and a set of filters, decided over a copy of what
// the rows can be found by. Everything here is plain data that is never
// changed once made, so a worker thread can decide while the rows go on.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

namespace agent {

// A filter a list page offers over one of its roles.
struct ListFilter {
    enum class Kind {
        // One of the values the rows hold (a text, or the texts of a list
        // of badges).
        Choice,
        // A range of days over a date text ("2024-03-05 10:00:00").
        DateRange,
    };
    QByteArray role;
    QString label;
    Kind kind = Kind::Choice;
    // What a choice offers for a value of the role that is no text of its
    // own ("true" of an on/off role: "已上架").
    QHash<QString, QString> valueTexts = {};
};

// A choice over an on/off role, its two values named.
inline ListFilter onOffFilter(QByteArray role, QString label, QString onText, QString offText) {
    return {std::move(role),
            std::move(label),
            ListFilter::Kind::Choice,
            {{QStringLiteral("true"), std::move(onText)},
             {QStringLiteral("false"), std::move(offText)}}};
}

// What a filter is set to; all empty: every row passes.
struct FilterSetting {
    QString choice;
    // ISO days, each may be empty for "open".
    QString from;
    QString to;
    bool active() const { return !choice.isEmpty() || !from.isEmpty() || !to.isEmpty(); }
    bool operator==(const FilterSetting&) const = default;
};

// What one row can be found and filtered by.
struct RowFacts {
    QString text;
    // Whether `text` is lower-case already (made so by the row builder).
    bool lowered = false;
    // Per filter of the query, the row's values.
    QList<QStringList> filterValues;
};

struct RowQuery {
    // Lower-case; every one must appear.
    QStringList words;
    QList<ListFilter::Kind> kinds;
    QList<FilterSetting> settings;
    bool matchesEverything() const;
    bool operator==(const RowQuery&) const = default;
};

bool rowPasses(const RowFacts& row, const RowQuery& query);

// The rows' verdicts, in their order. Gives up, with no verdicts, as soon as
// `generation` is no longer `mine` (a newer query was asked for).
std::vector<char> matchRows(const QList<RowFacts>& rows, const RowQuery& query,
                            const std::atomic<int>& generation, int mine);

// The search words of a typed text: split at blanks, lower-case.
QStringList searchWordsOf(const QString& text);

}  // namespace agent
