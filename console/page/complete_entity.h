// Completeness of entities read from answers, decided from their field
// tables: a record is complete when every required field is set, in nested
// records too. Inside lists of records only the incomplete elements go, so
// one bad doctor record never hides its department.
#pragma once

#include <QList>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/huge_pages.h"
#include "json/decode_error.h"
#include "json/entity_json.h"
#include "json/fast_entity_json.h"
#include "json/lazy_json.h"
#include "network/resp.h"
#include "page/page_log.h"

namespace agent {

// Told once per record left out of a list, with its type and the reason. A
// record left out is told alone: the records left out inside it go with it.
using DroppedRecord = std::function<void(const std::string& record, const std::string& reason)>;

template <class Entity>
std::optional<std::string> pruneIncomplete(Entity& entity, const DroppedRecord& dropped);

namespace detail {

// The records left out inside one record, held until it is known whether
// that record itself stays. One serves all the records of a list in turn.
class HeldDrops {
  public:
    explicit HeldDrops(const DroppedRecord& to)
        : to_(to), hold_([this](const std::string& record, const std::string& reason) {
              held_.emplace_back(record, reason);
          }) {}
    HeldDrops(const HeldDrops&) = delete;
    HeldDrops& operator=(const HeldDrops&) = delete;

    // The next record starts: nothing is held.
    const DroppedRecord& hold() {
        held_.clear();
        return hold_;
    }
    // The record stays: what was left out inside it is told.
    void recordKept() {
        for (const auto& [record, reason] : held_) to_(record, reason);
    }
    // The record is left out, and what it held with it.
    void recordDropped(const std::string& record, const std::string& reason) {
        to_(record, reason);
    }

  private:
    const DroppedRecord& to_;
    DroppedRecord hold_;
    std::vector<std::pair<std::string, std::string>> held_;
};

template <class E>
void pruneList(QList<E>& list, const DroppedRecord& dropped) {
    if constexpr (JsonEntity<E>) {
        qsizetype kept = 0;
        HeldDrops inside(dropped);
        for (qsizetype i = 0; i < list.size(); ++i) {
            E& element = list[i];
            if (const std::optional<std::string> missing =
                    pruneIncomplete(element, inside.hold())) {
                inside.recordDropped(std::string(E::typeName), "\"" + *missing + "\" is unset");
                continue;
            }
            inside.recordKept();
            if (kept != i) list[kept] = std::move(element);
            ++kept;
        }
        list.resize(kept);
    }
}

// The unset field inside a set value (a nested record), after pruning its lists.
template <class V>
std::optional<std::string> missingInside(V& value, const DroppedRecord& dropped) {
    if constexpr (ListElement<V>::isList) {
        pruneList(value, dropped);
    } else if constexpr (JsonEntity<V>) {
        return pruneIncomplete(value, dropped);
    }
    return std::nullopt;
}

template <class Entity, class Member>
std::optional<std::string> missingField(Entity& entity, const Field<Entity, Member>& field,
                                        const DroppedRecord& dropped) {
    using Value = typename FieldShape<Member>::Value;
    Member& member = entity.*(field.member);
    std::optional<std::string> inner;
    if constexpr (std::is_same_v<Member, Required<Value>>) {
        if (!member.hasValue()) return std::string(field.key);
        inner = missingInside(*member, dropped);
    } else if constexpr (std::is_same_v<Member, std::optional<Value>>) {
        if (member) inner = missingInside(*member, dropped);
    } else {
        inner = missingInside(member, dropped);
    }
    if (inner) return std::string(field.key) + "." + *inner;
    return std::nullopt;
}

}  // namespace detail

template <class Entity>
std::optional<std::string> firstUnsetField(const Entity& entity);

namespace detail {

template <class V>
std::optional<std::string> unsetInside(const V& value) {
    if constexpr (ListElement<V>::isList) {
        if constexpr (JsonEntity<typename ListElement<V>::Type>) {
            for (qsizetype i = 0; i < value.size(); ++i)
                if (std::optional<std::string> inner = firstUnsetField(value[i]))
                    return "[" + std::to_string(i) + "]." + *inner;
        }
    } else if constexpr (JsonEntity<V>) {
        if (std::optional<std::string> inner = firstUnsetField(value)) return "." + *inner;
    }
    return std::nullopt;
}

}  // namespace detail

// The first unset required field of the entity, nested records and lists
// included ("doctors[1].feeText"), or none when every one is set.
template <class Entity>
std::optional<std::string> firstUnsetField(const Entity& entity) {
    std::optional<std::string> first;
    std::apply(
        [&](const auto&... fields) {
            (([&] {
                 if (first) return;
                 using Member = std::remove_cvref_t<decltype(entity.*(fields.member))>;
                 using Value = typename detail::FieldShape<Member>::Value;
                 const Member& member = entity.*(fields.member);
                 std::optional<std::string> inner;
                 if constexpr (std::is_same_v<Member, Required<Value>>) {
                     if (!member.hasValue()) {
                         first = std::string(fields.key);
                         return;
                     }
                     inner = detail::unsetInside(*member);
                 } else if constexpr (std::is_same_v<Member, std::optional<Value>>) {
                     if (member) inner = detail::unsetInside(*member);
                 } else {
                     inner = detail::unsetInside(member);
                 }
                 if (inner) first = std::string(fields.key) + *inner;
             }()),
             ...);
        },
        Entity::fields);
    return first;
}

// Leaves out the incomplete elements of the entity's lists (at any depth),
// telling `dropped` about each, and gives the first unset required field of
// the entity itself ("name", or "hospital.name" inside a nested record), or
// none when it is complete.
template <class Entity>
std::optional<std::string> pruneIncomplete(Entity& entity, const DroppedRecord& dropped) {
    std::optional<std::string> first;
    std::apply(
        [&](const auto&... fields) {
            (([&] {
                 std::optional<std::string> missing = detail::missingField(entity, fields, dropped);
                 if (missing && !first) first = std::move(missing);
             }()),
             ...);
        },
        Entity::fields);
    return first;
}

// The records left out of the lists read on this thread while it lives,
// counted instead of logged one by one: a list page says on the page how
// many of an answer's records it cannot show, and logs them once with the
// reasons (types, fields and errors; never the values).
class UnreadableRecords {
  public:
    UnreadableRecords() : outer_(current_) { current_ = this; }
    ~UnreadableRecords() { current_ = outer_; }
    UnreadableRecords(const UnreadableRecords&) = delete;
    UnreadableRecords& operator=(const UnreadableRecords&) = delete;

    // The innermost one alive on this thread, or null.
    static UnreadableRecords* current() { return current_; }

    void add(const std::string& record, const std::string& reason) {
        ++count_;
        const std::string line = record + ": " + reason;
        for (auto& [known, times] : reasons_) {
            if (known == line) {
                ++times;
                return;
            }
        }
        if (reasons_.size() < kReasonsKept) reasons_.emplace_back(line, 1);
    }
    int count() const { return count_; }
    // The distinct reasons (the first few), with how often each came.
    std::string reasons() const {
        std::string text;
        for (const auto& [line, times] : reasons_) {
            if (!text.empty()) text += "; ";
            text += line;
            if (times > 1) text += " (" + std::to_string(times) + " times)";
        }
        if (reasons_.size() == kReasonsKept) text += "; ...";
        return text;
    }

  private:
    static constexpr std::size_t kReasonsKept = 8;
    static inline thread_local UnreadableRecords* current_ = nullptr;
    UnreadableRecords* outer_;
    int count_ = 0;
    std::vector<std::pair<std::string, int>> reasons_;
};

// The default report: counted by the UnreadableRecords alive on this thread,
// else one log line per record left out.
inline void reportDroppedRecord(const std::string& record, const std::string& reason) {
    if (UnreadableRecords* unreadable = UnreadableRecords::current())
        return unreadable->add(record, reason);
    qCCritical(lcPage).noquote() << QString::fromStdString(record)
                                 << "record left out:" << QString::fromStdString(reason);
}

namespace detail {

// Appends the element when it reads as a complete entity; `convert` gives
// the entity or none, or throws for a malformed record.
template <class Entity, class Convert>
void appendComplete(QList<Entity>& list, const Convert& convert, const DroppedRecord& dropped,
                    HeldDrops& inside) {
    std::optional<Entity> entity;
    try {
        entity = convert();
    } catch (const std::exception& error) {
        dropped(std::string(Entity::typeName), error.what());
        return;
    }
    if (!entity) {
        dropped(std::string(Entity::typeName), "not a record");
        return;
    }
    if (std::optional<std::string> missing = pruneIncomplete(*entity, inside.hold())) {
        inside.recordDropped(std::string(Entity::typeName), "\"" + *missing + "\" is unset");
        return;
    }
    inside.recordKept();
    list.append(std::move(*entity));
}

}  // namespace detail

// The elements of a list result that read as complete entities, in order;
// the others are left out, one report each. A missing result is the empty
// list; a result that is not a list throws DecodeError. A fast-parsed result
// is read in place, without building its JSON value.
template <class Entity>
QList<Entity> readCompleteList(const LazyJson& result,
                               const DroppedRecord& dropped = reportDroppedRecord) {
    QList<Entity> list;
    if (const JsonView view = result.view(); view.present()) {
        if (view.isNull()) return list;
        if (view.kind() != JsonView::Kind::Array) throw DecodeError("the result is not a list");
        // Room for every record at once: records are large, and a list that
        // grows moves each of them again, into fresh memory.
        // A record that cannot be read is left out with the reason it
        // cannot; the type's registration is checked once, up front.
        jsonConvert().requireRegistered<Entity>();
        const auto count = static_cast<qsizetype>(view.elementCount());
        list.reserve(count);
        preferHugePages(list.constData(), static_cast<std::size_t>(count) * sizeof(Entity));
        detail::HeldDrops inside(dropped);
        view.forEachElement([&](JsonView element) {
            detail::appendComplete(
                list, [&] { return std::optional<Entity>(readEntityView<Entity>(element)); },
                dropped, inside);
        });
        return list;
    }
    if (!result || result->is_null()) return list;
    if (!result->is_array()) throw DecodeError("the result is not a list");
    list.reserve(static_cast<qsizetype>(result->size()));
    detail::HeldDrops inside(dropped);
    for (const Json& element : *result) {
        detail::appendComplete(
            list, [&] { return jsonConvert().asT<Entity>(element); }, dropped, inside);
    }
    return list;
}

// A result that is one record, when it reads as a complete entity.
template <class Entity>
std::optional<Entity> readCompleteResult(const LazyJson& result,
                                         const DroppedRecord& dropped = reportDroppedRecord) {
    if (!result) return std::nullopt;
    std::optional<Entity> entity;
    try {
        entity = jsonConvert().convert<Entity>(*result);
    } catch (const std::exception& error) {
        dropped(std::string(Entity::typeName), error.what());
        return std::nullopt;
    }
    if (!entity) return std::nullopt;
    detail::HeldDrops inside(dropped);
    if (std::optional<std::string> missing = pruneIncomplete(*entity, inside.hold())) {
        inside.recordDropped(std::string(Entity::typeName), "\"" + *missing + "\" is unset");
        return std::nullopt;
    }
    inside.recordKept();
    return entity;
}

}  // namespace agent
