#pragma once

#include "platform/state/subscription.h"

#include <utility>

// A view's watch on one manager: keeps it alive and calls the view back on each
// change until the handle is destroyed or reset. Hold it as a member of the view.
template <typename M>
class Watch {
public:
    Watch() = default;
    Watch(Watch&& other) noexcept
        : manager_(std::exchange(other.manager_, nullptr)),
          subscription_(std::move(other.subscription_)) {}
    Watch& operator=(Watch&& other) noexcept {
        if (this != &other) {
            subscription_ = std::move(other.subscription_);
            manager_ = std::exchange(other.manager_, nullptr);
        }
        return *this;
    }

    M& manager() const { return *manager_; }
    M* operator->() const { return manager_; }
    M& operator*() const { return *manager_; }
    const typename M::State& state() const { return manager_->state(); }

    bool isActive() const { return subscription_.isActive(); }
    void reset() {
        subscription_.reset();
        manager_ = nullptr;
    }

private:
    friend class StateScope;
    Watch(M* manager, Subscription subscription)
        : manager_(manager), subscription_(std::move(subscription)) {}

    M* manager_ = nullptr;
    Subscription subscription_;
};
