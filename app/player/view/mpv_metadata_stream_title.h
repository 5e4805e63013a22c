#pragma once

#include "platform/state/subscription.h"
#include "player/view/stream_title_source.h"

// The current stream title for the player's views, from the root scope's MpvMetadataManager.
// It starts following the manager on the first question, once the root scope exists.
class MpvMetadataStreamTitle : public StreamTitleSource {
    Q_OBJECT
public:
    using StreamTitleSource::StreamTitleSource;
    QString icyTitle() const override;

private:
    void follow() const;

    mutable Subscription subscription_;
};
