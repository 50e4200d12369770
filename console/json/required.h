// A field the back end must always send. Reading an entity leaves it unset
// when the key is absent or unusable; any later use (reading the value,
// writing the entity to JSON) throws DecodeError naming the field.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "json/decode_error.h"

namespace agent {

template <class T>
class Required {
  public:
    using value_type = T;

    Required() = default;
    // Implicit, so that code can fill an entity as if the field were plain.
    // NOLINTBEGIN(bugprone-forwarding-reference-overload): the constraint
    // leaves Required itself to the copy and move constructors.
    template <class U = T>
    requires(!std::same_as<std::remove_cvref_t<U>, Required> && std::constructible_from<T, U&&>)
        Required(U&& value)
        : value_(std::in_place, std::forward<U>(value)) {}
    // NOLINTEND(bugprone-forwarding-reference-overload)

    template <class U = T>
    requires(!std::same_as<std::remove_cvref_t<U>, Required> &&
             std::constructible_from<T, U&&>) Required&
    operator=(U&& value) {
        value_.emplace(std::forward<U>(value));
        return *this;
    }

    bool hasValue() const noexcept { return value_.has_value(); }

    const T& value() const& {
        if (!value_) {
            throwUnset();
        }
        return *value_;
    }
    T& value() & {
        if (!value_) {
            throwUnset();
        }
        return *value_;
    }
    T&& value() && {
        if (!value_) {
            throwUnset();
        }
        return std::move(*value_);
    }

    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // The JSON key, so that the error can name the field. Set by the entity
    // reader; a field filled by code has none.
    void setKey(const char* key) noexcept { key_ = key; }
    const char* key() const noexcept { return key_; }

    friend bool operator==(const Required& a, const Required& b) { return a.value_ == b.value_; }

  private:
    [[noreturn]] void throwUnset() const {
        throw DecodeError(key_ ? "required field \"" + std::string(key_) + "\" is unset"
                               : std::string("required field is unset"));
    }

    std::optional<T> value_;
    const char* key_ = nullptr;
};

}  // namespace agent
