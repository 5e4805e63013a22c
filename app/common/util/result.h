#pragma once

#include <exception>
#include <optional>
#include <utility>
#include <variant>

// The outcome of a decision or an operation: a value (which may be absent, as when a dialog
// confirms without producing one) or the failure that ended it.
template <typename T>
struct Success {
    std::optional<T> value;
};

template <typename E>
struct Failure {
    E error;
};

// Tell the variants apart with std::holds_alternative / std::get_if.
template <typename T, typename E = std::exception_ptr>
using Result = std::variant<Success<T>, Failure<E>>;
