/*
 * Connects the player's views to the shell's pages and fills the player's shared slots. The page
 * factories are set unconditionally, while a slot is filled only when it is still empty, so one
 * that its owner plugged in earlier is kept. Nothing is built here: the widgets are made when the
 * factories are called.
 */
#include "player/view/player_views.h"

#include "common/navigation/shell_pages.h"
#include "common/view/buttons/like_icon_button.h"
#include "common/view/buttons/stared_station_icon_button.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/stream_provider/stream_provider_toast.h"
#include "platform/state/state_scope.h"
#include "player/view/player_view.h"
#include "player/view/player_view_slots.h"

// Writes into the caller's objects and keeps no reference to them; the lambdas capture nothing and
// take what they need as arguments.
void PlayerViews::install(ShellPages& pages, PlayerViewSlots& slots) {
    // Made where the shell places them, over the root scope of that moment.
    pages.bottomPlayer = [] { return new PlayerView(StateScope::root(), PlayerPosition::bottom); };
    // The view is made without a parent, so whoever calls the factory has to place or delete it.
    pages.fullWindowPlayer = [] {
        return new PlayerView(StateScope::root(), PlayerPosition::fullWindow);
    };
    StreamProviderToast::installAsDefault();

    // The shared buttons and pictures; the radio, podcast and library pages plug in their
    // own slots when they exist.
    if (!slots.likeButton) {
        slots.likeButton = [](StateScope& scope, const Audio& audio, const QColor& color,
                              QWidget* parent) -> QWidget* {
            return new LikeIconButton(scope, audio, color, nullptr, parent);
        };
    }
    if (!slots.starButton) {
        slots.starButton = [](StateScope& scope, const Audio& station,
                              QWidget* parent) -> QWidget* {
            return new StaredStationIconButton(scope, station, std::nullopt, nullptr, parent);
        };
    }
    if (!slots.remoteImage) {
        slots.remoteImage = [](StateScope& scope, const QString& url, int size, QWidget* fallBack,
                               std::function<void(const QImage&)> onLoaded,
                               QWidget* parent) -> QWidget* {
            SafeNetworkImage::Params params;
            params.url = url;
            params.fit = BoxFit::cover;
            // Hands the fall-back widget over, as the slot's contract says; the caller must not
            // use it for anything else.
            params.fallBackIcon = fallBack;
            params.height = size;
            params.width = size;
            // The callback arrives by value, so it can be moved on instead of copied.
            params.onImageLoaded = std::move(onLoaded);
            return new SafeNetworkImage(scope.services(), std::move(params), parent);
        };
    }
}
