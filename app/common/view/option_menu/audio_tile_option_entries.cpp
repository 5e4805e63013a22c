/*
 * Turns the audios a menu was opened for, plus the state read at that moment, into the ordered
 * rows of the menu. The audio types are first summed up in a few flags, then each row is appended
 * when its flag or state allows it, so the order of the appends is the order on screen. Nothing is
 * stored or run here: a row carries its option, icon, text and toggle state, and acting on it is
 * left to the caller.
 */
#include "common/view/option_menu/audio_tile_option_entries.h"

#include "common/data/audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QList<AudioTileOptionEntry> audioTileOptionEntries(const AudioTileOptionParams& params,
                                                   const AudioTileOptionState& state) {
    const auto& l10n = AppLocalizations::of();
    const auto& audios = params.audios;
    auto any = [&](AudioType type) {
        return std::any_of(audios.begin(), audios.end(),
                           [type](const Audio& a) { return a.audioType() == type; });
    };
    const bool anyRadio = any(AudioType::radio);
    const bool anyEpisode = any(AudioType::podcast);
    // An empty list counts as all episodes here, so a podcast page without audios still gets its
    // two toggles.
    const bool allEpisodes = std::all_of(audios.begin(), audios.end(), [](const Audio& a) {
        return a.audioType() == AudioType::podcast;
    });
    const bool titlesOnly = !audios.isEmpty() && !anyRadio && !anyEpisode;
    const bool oneLocal = audios.size() == 1 && audios.first().audioType() == AudioType::local;

    QList<AudioTileOptionEntry> entries;
    if (titlesOnly) {
        entries.append({AudioTileOption::queue, Iconz::insertIntoQueue(),
                        state.localCurrent ? l10n.playNext() : l10n.playAll()});
    }
    if (params.allowRemove) {
        // A page id other than that of the liked titles is shown as the list's name.
        const QString list =
            params.pageId == PageIds::likedAudios ? l10n.likedSongs() : params.pageId;
        entries.append({AudioTileOption::remove, Iconz::remove(), l10n.removeFromList(list)});
    }
    if (titlesOnly) {
        entries.append(
            {AudioTileOption::addToPlaylist, Iconz::plus(), l10n.addToPlaylist() + u" ..."_s});
    }
    if (oneLocal) {
        entries.append({AudioTileOption::showArtistPage, Iconz::artist(), l10n.showArtistPage()});
        entries.append({AudioTileOption::showAlbumPage, Iconz::album(), l10n.showAlbumPage()});
    }
    if (audios.size() == 1 && audios.first().audioType() != AudioType::podcast) {
        entries.append(
            {AudioTileOption::showMetaData, Iconz::info(), l10n.showMetaData() + u" ..."_s});
    }
    // A single station among the audios drops this row; it carries neither icon nor text.
    if (!anyRadio) entries.append({AudioTileOption::streamProviders, IconData{}, QString()});
    if (allEpisodes) {
        const bool hide = state.hideCompletedEpisodes;
        entries.append({AudioTileOption::completedEpisodes, hide ? Iconz::hide() : Iconz::show(),
                        hide ? l10n.hideCompletedEpisodes() : l10n.showCompletedEpisodes(), hide});
        // The list may be empty at this point, so first() needs the check. The first episode's
        // feed stands for the whole list.
        const auto& feed = audios.isEmpty() ? std::optional<QString>() : audios.first().feedUrl();
        if (feed && state.subscribedFeedUrls.contains(*feed)) {
            entries.append(
                {AudioTileOption::checkForUpdates, Iconz::refresh(), l10n.checkForUpdates()});
        }
        entries.append({AudioTileOption::downloadsOnly,
                        state.downloadsOnly ? Iconz::downloadFilled() : Iconz::download(),
                        l10n.downloadsOnly(), state.downloadsOnly});
    }
    return entries;
}
