#pragma once

#include "platform/state/manager_base.h"

#include <concepts>
#include <optional>
#include <stdexcept>
#include <utility>

// A manager that holds a state of type S and notifies its watchers when it changes:
// by default when !(previous == next) (always for a type without ==), or on every set
// after setNotifyOnEverySet(true) (a manager fed by a stream of events).
template <typename S>
class StateHolder : public ManagerBase {
public:
    using State = S;

    const S& state() const {
        if (!state_) throw std::logic_error("state read before the manager was built");
        return *state_;
    }

protected:
    void setState(S next) {
        if (!state_) {
            state_.emplace(std::move(next));
            stateChanged(nullptr, *state_);
            return;
        }
        if constexpr (std::equality_comparable<S>) {
            if (!notifyOnEverySet_ && *state_ == next) return;
        }
        S previous = std::exchange(*state_, std::move(next));
        // A watcher that sets the state again notifies everyone once more, after us.
        stateChanged(&previous, *state_);
        notifyChange(&previous, &*state_);
    }

    void setNotifyOnEverySet(bool on) { notifyOnEverySet_ = on; }
    bool hasState() const { return state_.has_value(); }

    // Hook for subclasses, before watchers are notified; previous is null for the first state.
    virtual void stateChanged(const S* previous, const S& next) {}

private:
    std::optional<S> state_;
    bool notifyOnEverySet_ = false;
};
