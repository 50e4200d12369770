#include "page/record_texts.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace agent {
namespace {

// Large enough that a list of thousands of records needs few blocks, small
// enough that the unused end of the last one does not matter.
constexpr std::size_t kBlockSize = std::size_t(4) << 20;

}  // namespace

void RecordTexts::append(JsonView record) {
    append(record.compactText());
}

void RecordTexts::append(std::string_view text) {
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < text.size()) {
        const std::size_t capacity = std::max(kBlockSize, text.size());
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    }
    Block& block = blocks_.back();
    char* at = block.bytes.get() + block.used;
    std::memcpy(at, text.data(), text.size());
    block.used += text.size();
    texts_.emplace_back(at, text.size());
}

std::size_t RecordTexts::bytes() const {
    std::size_t total = texts_.capacity() * sizeof(std::string_view);
    for (const Block& block : blocks_) total += block.capacity;
    return total;
}

LazyJson RecordTexts::parsed(qsizetype index) const {
    return parsedList({index});
}

LazyJson RecordTexts::parsedList(const QList<qsizetype>& indices) const {
    std::size_t size = 2 + FastJsonDocument::kReadAhead;
    for (const qsizetype index : indices)
        if (index >= 0 && index < this->size()) size += textAt(index).size() + 1;
    std::string list;
    list.reserve(size);
    list += '[';
    for (const qsizetype index : indices) {
        if (index < 0 || index >= this->size()) continue;
        if (list.size() > 1) list += ',';
        list += textAt(index);
    }
    list += ']';
    if (auto document = FastJsonDocument::parse(list, list.capacity() - list.size()))
        return LazyJson(std::move(document));
    // What the fast parser refuses (integers beyond 64 bits) the full one reads.
    return parseJson(list);
}

}  // namespace agent
