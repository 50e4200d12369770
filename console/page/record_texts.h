// The records of a list answer, kept as their compact JSON texts in a few
// large blocks: a list page shows its rows from what they carry and reads a
// whole record only when a row's action or its details need it. A record
// costs about its share of the answer, and the answer's parsed document can
// go as soon as the rows exist.
#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "json/fast_json.h"
#include "json/lazy_json.h"
#include "page/complete_entity.h"

namespace agent {

class RecordTexts {
  public:
    RecordTexts() = default;
    RecordTexts(RecordTexts&&) noexcept = default;
    RecordTexts& operator=(RecordTexts&&) noexcept = default;

    // Keeps `record`'s text as the next record.
    void append(JsonView record);
    // Keeps `text`, one JSON value, as the next record.
    void append(std::string_view text);
    void reserve(qsizetype records) { texts_.reserve(std::size_t(records)); }
    qsizetype size() const { return static_cast<qsizetype>(texts_.size()); }
    std::string_view textAt(qsizetype index) const { return texts_[std::size_t(index)]; }
    // The bytes the texts and their index take.
    std::size_t bytes() const;

    // The record at `index` as a complete entity, read as readCompleteList
    // would have read it; none when it cannot be read or there is none.
    template <class Entity>
    std::optional<Entity> read(qsizetype index) const {
        if (index < 0 || index >= size()) return std::nullopt;
        const QList<Entity> one = readCompleteList<Entity>(parsed(index));
        if (one.size() != 1) return std::nullopt;
        return one.first();
    }

    // The records at `indices` read whole, in that order, in one parse; the
    // ones that cannot be read are left out.
    template <class Entity>
    QList<Entity> readAll(const QList<qsizetype>& indices) const {
        return readCompleteList<Entity>(parsedList(indices));
    }

  private:
    LazyJson parsedList(const QList<qsizetype>& indices) const;
    // The record's text as a one-element list, so that it is read by the
    // list reader's rules.
    LazyJson parsed(qsizetype index) const;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::vector<std::string_view> texts_;
};

}  // namespace agent
