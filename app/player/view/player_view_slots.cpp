#include "player/view/player_view_slots.h"

#include "player/view/stream_title_source.h"

PlayerViewSlots& PlayerViewSlots::current() {
    static PlayerViewSlots slots;
    return slots;
}
