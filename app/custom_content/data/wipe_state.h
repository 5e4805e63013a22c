#pragma once

#include <QString>

// Where the last wipe stands; `error` is the text of a failed one.
struct WipeState {
    enum class Status { idle, loading, done, failed };
    Status status = Status::idle;
    QString error{};

    bool operator==(const WipeState&) const = default;
};
