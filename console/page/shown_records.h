// A list answer read for its rows: each record is read only for the fields
// its row shows (a small entity of its own, `Shown`, whose field table is a
// part of the record's), and kept whole as its compact text. The record
// itself is read, by the same rules as readCompleteList, when a row's action
// or its details ask for it.
//
// Whether a record can be read at all must not depend on the fields a row
// leaves out: that holds for records without required fields, whose reading
// fails only when the record is no object. Records with required fields are
// refused at compile time.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "json/entity_json.h"
#include "json/fast_entity_json.h"
#include "page/complete_entity.h"
#include "page/record_texts.h"

namespace agent {

template <class Entity>
constexpr bool hasRequiredField();

namespace detail {

template <class V>
constexpr bool valueHasRequired() {
    if constexpr (ListElement<V>::isList) {
        return valueHasRequired<typename ListElement<V>::Type>();
    } else if constexpr (JsonEntity<V>) {
        return hasRequiredField<V>();
    } else {
        return false;
    }
}

}  // namespace detail

// Whether the entity, or a record or list of records inside it, has a
// required field.
template <class Entity>
constexpr bool hasRequiredField() {
    return std::apply(
        [](const auto&... fields) {
            return (([]<class Member>(Member Entity::*) {
                        using Value = typename detail::FieldShape<Member>::Value;
                        return std::is_same_v<Member, Required<Value>> ||
                               detail::valueHasRequired<Value>();
                    }(fields.member)) ||
                    ...);
        },
        Entity::fields);
}

// Reads the records of a list result: `shown(record, text)` gets each record
// that can be read, as its `Shown` part, in order, and `records` its text.
// A record that cannot be read is left out and reported as one of `Entity`.
// A missing result is the empty list; one that is not a list throws.
template <class Entity, class Shown, class OnShown>
void readShownList(const LazyJson& result, RecordTexts& records, OnShown&& shown,
                   const DroppedRecord& dropped = reportDroppedRecord) {
    static_assert(!hasRequiredField<Entity>(),
                  "a record with required fields must be read whole to know whether it is "
                  "complete");
    const auto readOne = [&](auto&& read, auto&& keep) {
        std::optional<Shown> part;
        try {
            part = read();
        } catch (const std::exception& error) {
            dropped(std::string(Entity::typeName), error.what());
            return;
        }
        keep();
        shown(std::move(*part));
    };
    if (const JsonView view = result.view(); view.present()) {
        if (view.isNull()) return;
        if (view.kind() != JsonView::Kind::Array) throw DecodeError("the result is not a list");
        records.reserve(static_cast<qsizetype>(view.elementCount()));
        view.forEachElement([&](JsonView element) {
            readOne([&] { return readEntityView<Shown>(element); },
                    [&] { records.append(element); });
        });
        return;
    }
    if (!result || result->is_null()) return;
    if (!result->is_array()) throw DecodeError("the result is not a list");
    records.reserve(static_cast<qsizetype>(result->size()));
    for (const Json& element : *result) {
        readOne([&] { return readEntity<Shown>(element); },
                [&] { records.append(std::string_view(dumpJson(element))); });
    }
}

}  // namespace agent
