#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class StateNode;

// Called with pointers to the previous and the new state of a manager.
using ErasedListener = std::function<void(const void* previous, const void* next)>;

// One watch or listen on a manager; ends when destroyed or reset. It keeps an
// auto-dispose manager alive. Outliving the scope is harmless.
class Subscription {
public:
    Subscription() = default;
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void reset();
    bool isActive() const;

private:
    friend class StateScope;
    friend class Ref;
    Subscription(std::weak_ptr<StateNode> node, std::uint64_t id)
        : node_(std::move(node)), id_(id) {}

    std::weak_ptr<StateNode> node_;
    std::uint64_t id_ = 0;
};
