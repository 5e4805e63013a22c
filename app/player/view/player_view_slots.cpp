/*
 * Returns the registered slots or one shared empty set, so callers get a valid reference either
 * way.
 */
#include "player/view/player_view_slots.h"

#include "platform/service_registry.h"
#include "player/view/stream_title_source.h"

const PlayerViewSlots& PlayerViewSlots::of(ServiceRegistry& services) {
    if (const auto* registered = services.peek<PlayerViewSlots>()) return *registered;
    static const PlayerViewSlots none;
    return none;
}
