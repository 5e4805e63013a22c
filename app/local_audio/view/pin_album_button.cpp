/*
 * Shows whether one album is pinned and toggles it. A click sends the toggle to the manager, while
 * refresh() derives the check mark, icon and tooltip from the watched ids.
 */
#include "local_audio/view/pin_album_button.h"

#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

PinAlbumButton::PinAlbumButton(StateScope& scope, qint64 albumId, QWidget* parent)
    : QToolButton(parent), albumId_(albumId) {
    setObjectName(u"pinAlbumButton"_s);
    setCheckable(true);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    pins_ = scope.watch(pinnedAlbumIDsManagerProvider, [this] { refresh(); });
    connect(this, &QToolButton::clicked, this, [this, scope = &scope] {
        detachLogged(scope->read(pinnedAlbumIDsManagerProvider).togglePinAlbum(albumId_),
                     u"PinAlbumButton"_s);
        // A checkable button has already flipped itself when clicked arrives; this sets it back to
        // the state the manager holds now.
        refresh();  // the check mark follows the manager, not the click
    });
    refresh();
}

void PinAlbumButton::refresh() {
    const auto* ids = pins_.state().valueOrNull();
    // Without a value ids is null, and the album counts as not pinned.
    pinned_ = ids && ids->contains(albumId_);
    setChecked(pinned_);
    setIcon(Iconz::icon(pinned_ ? Iconz::pinFilled() : Iconz::pin()));
    const auto& l10n = AppLocalizations::of();
    setToolTip(pinned_ ? l10n.unPinAlbum() : l10n.pinAlbum());
}
