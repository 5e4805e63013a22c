#pragma once

#include <concepts>
#include <utility>

// One field of a companion: given (with a value, which for a nullable column may be
// std::nullopt, i.e. SQL NULL) or left out. A left-out field is not written: an insert
// takes the column's default, an update keeps the stored value.
template <typename T>
class Value {
public:
    Value() = default;
    Value(T value) : present_(true), value_(std::move(value)) {}
    template <typename U>
    requires(std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, Value>)
        Value(U&& value)
        : present_(true), value_(std::forward<U>(value)) {}

    static Value absent() { return Value(); }

    bool present() const { return present_; }
    const T& value() const { return value_; }
    const T& operator*() const { return value_; }

    friend bool operator==(const Value& a, const Value& b) {
        if (a.present_ != b.present_) return false;
        return !a.present_ || a.value_ == b.value_;
    }

private:
    bool present_ = false;
    T value_{};
};
