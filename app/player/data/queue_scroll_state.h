#pragma once

#include <QHashFunctions>

#include <optional>

// How the queue list follows the current entry.
struct QueueScrollState {
    bool autoScroll = true;    // the list scrolls to the current entry on its own
    bool isJumping = false;    // a scroll to the current entry runs; other jumps wait
    bool showSpinner = false;  // the running jump hides the list behind a spinner

    QueueScrollState copyWith(std::optional<bool> autoScroll = {},
                              std::optional<bool> isJumping = {},
                              std::optional<bool> showSpinner = {}) const {
        return {autoScroll.value_or(this->autoScroll), isJumping.value_or(this->isJumping),
                showSpinner.value_or(this->showSpinner)};
    }
    bool operator==(const QueueScrollState&) const = default;
};

inline size_t qHash(const QueueScrollState& s, size_t seed = 0) {
    return qHashMulti(seed, s.autoScroll, s.isJumping, s.showSpinner);
}
