#pragma once

#include <memory>

class StateNode;

// Keeps an auto-dispose manager alive while open, even with no watcher. Taken from
// the Ref of a build (Ref::keepAlive) and closed by close(), by its destruction, or
// when that build is torn down (a rebuild or disposal).
class [[nodiscard]] KeepAliveLink {
public:
    KeepAliveLink() = default;
    ~KeepAliveLink() { close(); }
    KeepAliveLink(KeepAliveLink&& other) noexcept = default;
    KeepAliveLink& operator=(KeepAliveLink&& other) noexcept {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    KeepAliveLink(const KeepAliveLink&) = delete;
    KeepAliveLink& operator=(const KeepAliveLink&) = delete;

    void close();
    bool isOpen() const { return state_ && state_->open; }

    struct State {
        bool open = true;
        StateNode* node = nullptr;  // valid while open: a torn-down build closes its links
    };

private:
    friend class Ref;
    explicit KeepAliveLink(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};
