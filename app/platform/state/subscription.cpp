/*
 * Ends or moves one listener registration, reached through a weak pointer, so resetting after the
 * node is gone does nothing.
 */
#include "platform/state/subscription.h"

#include "platform/state/state_node.h"

Subscription::Subscription(Subscription&& other) noexcept
    : node_(std::move(other.node_)), id_(other.id_) {
    other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Removes the old listener first; overwriting its id would leave it registered.
        reset();
        node_ = std::move(other.node_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Subscription::reset() {
    if (auto node = node_.lock()) node->removeListener(id_);
    node_.reset();
    id_ = 0;
}

bool Subscription::isActive() const {
    auto node = node_.lock();
    return node && !node->disposed && node->hasListener(id_);
}
