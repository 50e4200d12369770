// An optional JSON value that may still be in its fast-parsed form. It reads
// like std::optional<Json>; the JSON value is built on first use, so that a
// large list read by the fast entity readers (fast_entity_json.h) is never
// built as a JSON value at all.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "json/fast_json.h"
#include "json/json.h"

namespace agent {

class LazyJson {
  public:
    LazyJson() = default;
    LazyJson(std::nullopt_t) {}
    LazyJson(Json value) : value_(std::move(value)) {}
    LazyJson(std::optional<Json> value) : value_(std::move(value)) {}
    explicit LazyJson(std::shared_ptr<const FastJsonDocument> document)
        : document_(std::move(document)), root_(document_ ? document_->root() : JsonView()) {}
    // One value inside a fast-parsed document, which it keeps alive.
    LazyJson(std::shared_ptr<const FastJsonDocument> document, JsonView value)
        : document_(std::move(document)), root_(value) {}

    bool has_value() const { return value_.has_value() || document_ != nullptr; }
    explicit operator bool() const { return has_value(); }

    const Json& operator*() const { return materialized(); }
    const Json* operator->() const { return &materialized(); }
    Json& operator*() { return mutableValue(); }
    Json* operator->() { return &mutableValue(); }
    const Json& value() const {
        if (!has_value()) throw std::bad_optional_access();
        return materialized();
    }
    Json value_or(Json fallback) const {
        if (has_value()) return materialized();
        return fallback;
    }

    // The fast form, while no JSON value has been built; otherwise none.
    JsonView view() const { return !value_ && document_ ? root_ : JsonView(); }
    // The document the fast form reads from, while there is one.
    const std::shared_ptr<const FastJsonDocument>& document() const { return document_; }

    bool isNullValue() const {
        if (value_) return value_->is_null();
        return document_ && root_.isNull();
    }

    friend bool operator==(const LazyJson& a, const LazyJson& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a.has_value() || *a == *b;
    }

  private:
    const Json& materialized() const {
        if (!value_) value_ = document_ ? root_.toJson() : Json();
        return *value_;
    }
    Json& mutableValue() {
        materialized();
        document_.reset();
        root_ = JsonView();
        return *value_;
    }

    mutable std::optional<Json> value_;
    std::shared_ptr<const FastJsonDocument> document_;
    JsonView root_;
};

}  // namespace agent
