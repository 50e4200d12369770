#include "page/row_matcher.h"

namespace agent {
namespace {

bool passesFilter(const QStringList& values, ListFilter::Kind kind, const FilterSetting& setting) {
    if (!setting.active()) return true;
    if (kind == ListFilter::Kind::Choice) return values.contains(setting.choice);
    // A date text begins with its ISO day; ISO days compare as texts.
    const QString day = values.isEmpty() ? QString() : values.first().left(10);
    if (day.size() != 10) return false;
    if (!setting.from.isEmpty() && day < setting.from) return false;
    if (!setting.to.isEmpty() && day > setting.to) return false;
    return true;
}

}  // namespace

bool RowQuery::matchesEverything() const {
    if (!words.isEmpty()) return false;
    for (const FilterSetting& setting : settings)
        if (setting.active()) return false;
    return true;
}

bool rowPasses(const RowFacts& row, const RowQuery& query) {
    const Qt::CaseSensitivity sensitivity = row.lowered ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString& word : query.words)
        if (!row.text.contains(word, sensitivity)) return false;
    for (qsizetype i = 0; i < query.settings.size(); ++i)
        if (!passesFilter(row.filterValues.value(i), query.kinds.value(i), query.settings[i]))
            return false;
    return true;
}

std::vector<char> matchRows(const QList<RowFacts>& rows, const RowQuery& query,
                            const std::atomic<int>& generation, int mine) {
    constexpr qsizetype kRowsBetweenChecks = 1024;
    std::vector<char> verdicts(static_cast<size_t>(rows.size()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (row % kRowsBetweenChecks == 0 && generation.load(std::memory_order_relaxed) != mine)
            return {};
        verdicts[static_cast<size_t>(row)] = rowPasses(rows[row], query);
    }
    return verdicts;
}

QStringList searchWordsOf(const QString& text) {
    return text.toLower().split(u' ', Qt::SkipEmptyParts);
}

}  // namespace agent
