/*
 * Picks the label of a library tab from the message table it is given. The switch has no default,
 * so compilers that check enum switches can report a tab added without a label.
 */
#include "local_audio/data/local_audio_view_x.h"

#include "l10n/app_localizations.h"

QString LocalAudioViewX::localize(LocalAudioView view, const AppLocalizations& l10n) {
    switch (view) {
        case LocalAudioView::titles:
            return l10n.titles();
        case LocalAudioView::artists:
            return l10n.artists();
        case LocalAudioView::albums:
            return l10n.albums();
        case LocalAudioView::genres:
            return l10n.genres();
        case LocalAudioView::playlists:
            return l10n.playlists();
    }
    return {};
}
