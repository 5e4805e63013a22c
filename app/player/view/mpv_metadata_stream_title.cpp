/*
 * Answers the stream title from the metadata state of whichever scope exists at the moment of the
 * question. The first question that finds a registered player also starts the subscription, and
 * from then on changed() is emitted when the title text differs.
 */
#include "player/view/mpv_metadata_stream_title.h"

#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/mpv_metadata_manager.h"
#include "player/service/player_service.h"

QString MpvMetadataStreamTitle::icyTitle() const {
    StateScope* scope = scope_ ? scope_() : nullptr;
    // Before the player exists there is no stream title.
    if (!scope || !scope->services().isRegistered<PlayerService>()) return {};
    follow(*scope);
    const auto& metadata = scope->read(mpvMetadataManagerProvider).state();
    return metadata ? metadata->icyTitle() : QString();
}

void MpvMetadataStreamTitle::follow(StateScope& scope) const {
    // A new scope (after a restart of the shell) ends the old subscription.
    if (subscription_.isActive()) return;
    // The const getter icyTitle() starts the subscription, so this method is const too; the
    // listener needs a non-const pointer to emit the signal.
    auto* self = const_cast<MpvMetadataStreamTitle*>(this);
    subscription_ = scope.listen(
        mpvMetadataManagerProvider,
        [self](const std::optional<MpvMetaData>* previous, const std::optional<MpvMetaData>& next) {
            const QString before = previous && *previous ? (*previous)->icyTitle() : QString();
            const QString after = next ? next->icyTitle() : QString();
            if (before != after) Q_EMIT self->changed();
        });
}
