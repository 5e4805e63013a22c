#pragma once

#include "platform/state/state_holder.h"

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

class Ref;

// A manager with a plain state. `build` gives the state at the first read, watch or
// listen, and again at every rebuild (an invalidation, or a change of a provider it
// watches). Operations change the state with setState. Without a build override the
// state is the one given to the constructor (or S{}).
template <typename S>
class StateManager : public StateHolder<S> {
public:
    StateManager() = default;
    explicit StateManager(S initial) : initial_(std::move(initial)) {}

protected:
    virtual S build(Ref& ref) {
        if (initial_) return *initial_;
        if constexpr (std::is_default_constructible_v<S>) {
            return S{};
        } else {
            throw std::logic_error("StateManager needs an initial state or a build override");
        }
    }

private:
    void performBuild(Ref& ref) final { this->setState(build(ref)); }

    std::optional<S> initial_;
};
