#pragma once

#include "platform/state/subscription.h"
#include "player/view/stream_title_source.h"

#include <functional>

class StateScope;

// The current stream title for the player's views, from the MpvMetadataManager of the scope
// of the moment. It is made before the shell has a scope, so it asks for that scope (null
// while there is none) and starts following the manager on the first question once there is
// one.
class MpvMetadataStreamTitle : public StreamTitleSource {
    Q_OBJECT
public:
    explicit MpvMetadataStreamTitle(std::function<StateScope*()> scope, QObject* parent = nullptr)
        : StreamTitleSource(parent), scope_(std::move(scope)) {}
    QString icyTitle() const override;

private:
    void follow(StateScope& scope) const;

    std::function<StateScope*()> scope_;
    mutable Subscription subscription_;
};
