/*
 * Confirms an addition with a toast; the id serves as the page to compare and open and, except for
 * the liked titles, as the name shown.
 */
#include "local_audio/view/added_to_playlist_snack_bar.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/build_context_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/manager/full_window_mode_manager.h"

void showAddedToPlaylistSnackBar(StateScope& scope, QWidget* context, const QString& id) {
    if (!context) return;
    if (scope.read(routingManagerProvider).state() == id) return;
    // Past both early returns, so a call that shows nothing leaves earlier toasts alone.
    BuildContextX::clearToasts(context);
    const auto& l10n = AppLocalizations::of();
    const QString target = id == PageIds::likedAudios ? l10n.likedSongs() : id;
    // The action runs after this function has returned, so it keeps a pointer and its own id; the
    // scope must outlive the toast.
    StateScope* root = &scope;
    BuildContextX::toast(
        context, l10n.addedTo() + u' ' + target,
        ToastAction{l10n.open(),
                    [root, id] {
                        root->read(fullWindowModeManagerProvider).setFullWindowMode(false);
                        root->read(routingManagerProvider).push(id);
                    }},
        BuildContextX::defaultToastDuration, true);
}
