#pragma once

#include "platform/logger.h"

#include <QString>

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

// The state of a manager that loads: loading (with an optional progress 0..1), data, or
// error (the exception, its text and an optional trace). Loading and error may carry
// the previous value, so a page can keep showing it while it reloads.
template <typename T>
class AsyncValue {
public:
    enum class Kind { loading, data, error };

    AsyncValue() = default;  // loading

    static AsyncValue loading(std::optional<double> progress = std::nullopt) {
        AsyncValue v;
        v.progress_ = progress;
        return v;
    }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.kind_ = Kind::data;
        v.value_.emplace(std::move(value));
        return v;
    }
    static AsyncValue error(std::exception_ptr error, QString trace = {}) {
        AsyncValue v;
        v.kind_ = Kind::error;
        v.error_ = std::move(error);
        v.errorText_ = Logger::describe(v.error_);
        v.trace_ = std::move(trace);
        return v;
    }

    // This loading or error state, carrying the value of `previous` (if it has one).
    AsyncValue withPreviousValue(const AsyncValue& previous) const {
        AsyncValue v = *this;
        if (kind_ != Kind::data && !v.value_ && previous.value_) v.value_ = previous.value_;
        return v;
    }

    Kind kind() const { return kind_; }
    bool isLoading() const { return kind_ == Kind::loading; }
    bool isData() const { return kind_ == Kind::data; }
    bool hasError() const { return kind_ == Kind::error; }
    // Data, or a loading or error state that carries a previous value.
    bool hasValue() const { return value_.has_value(); }

    const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
    // The value; rethrows the error when there is none, throws logic_error while loading.
    const T& requireValue() const {
        if (value_) return *value_;
        if (error_) std::rethrow_exception(error_);
        throw std::logic_error("no value while loading");
    }

    std::optional<double> progress() const { return progress_; }
    std::exception_ptr error() const { return error_; }
    const QString& errorText() const { return errorText_; }
    const QString& trace() const { return trace_; }

    // Picks one of three callables by kind: data(const T&), error(std::exception_ptr,
    // const QString& text), loading(std::optional<double> progress).
    template <typename D, typename E, typename L>
    auto when(D&& onData, E&& onError, L&& onLoading) const {
        switch (kind_) {
            case Kind::data:
                return onData(*value_);
            case Kind::error:
                return onError(error_, errorText_);
            case Kind::loading:
                break;
        }
        return onLoading(progress_);
    }

    bool operator==(const AsyncValue& other) const {
        if (kind_ != other.kind_ || progress_ != other.progress_ || error_ != other.error_ ||
            trace_ != other.trace_ || value_.has_value() != other.value_.has_value())
            return false;
        if constexpr (std::equality_comparable<T>) {
            return !value_ || *value_ == *other.value_;
        } else {
            return !value_;  // values without == always count as changed
        }
    }

private:
    Kind kind_ = Kind::loading;
    std::optional<T> value_;
    std::optional<double> progress_;
    std::exception_ptr error_;
    QString errorText_;
    QString trace_;
};
