#include "player/view/player_views.h"

#include "app/shell_pages.h"
#include "common/view/stream_provider/stream_provider_toast.h"
#include "player/view/bottom_player.h"

void PlayerViews::install() {
    ShellPages::current().bottomPlayer = [] { return new BottomPlayer(); };
    StreamProviderToast::installAsDefault();
}
