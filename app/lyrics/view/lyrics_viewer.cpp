/*
 * Combines the current audio, the stream metadata and the online-lookup setting into one lyrics
 * request for a PlayerLyrics child. Each watched value is stored in a member, and a change to one
 * of them rebuilds the request from all three through refresh. The child is created once and then
 * updated in place, so its own state survives a change of track.
 */
#include "lyrics/view/lyrics_viewer.h"

#include "common/data/preference_keys.h"
#include "extensions/string_x.h"
#include "lyrics/view/player_lyrics.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/mpv_metadata_manager.h"
#include "settings/manager/settings_manager.h"

#include <QVBoxLayout>

LyricsViewer::LyricsViewer(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    audio_ = scope
                 .watch(currentAudioManagerProvider, this,
                        [this](const std::optional<Audio>& audio) {
                            audio_ = audio;
                            refresh();
                        })
                 .state();
    metadata_ = scope
                    .watch(mpvMetadataManagerProvider, this,
                           [this](const std::optional<MpvMetaData>& metadata) {
                               metadata_ = metadata;
                               refresh();
                           })
                    .state();
    fetchOnline_ =
        scope
            .watch(settingsBoolManagerProvider(PreferenceKeys::tryToFetchLyricsOnline), this,
                   [this](const std::optional<bool>& value) {
                       fetchOnline_ = value;
                       refresh();
                   })
            .state();
    // Comes after the three watches, so the first request is built from their starting values.
    refresh();
}

LyricsAndArtParam LyricsViewer::requestFor(const std::optional<Audio>& audio,
                                           const std::optional<MpvMetaData>& metadata,
                                           std::optional<bool> fetchOnline) {
    LyricsAndArtParam request;
    request.audio = audio;
    // Only a station with metadata fills in artist and title; otherwise the request carries the
    // audio alone.
    if (audio && audio->audioType() == AudioType::radio && metadata) {
        auto [artist, title] = StringExtension::splitByDash(metadata->icyTitle());
        request.artist = artist;
        request.title = title;
    }
    // A setting that has no value yet falls back to the default of its key.
    request.fetchOnline = PreferenceKeys::tryToFetchLyricsOnline.orDefault(fetchOnline);
    return request;
}

void LyricsViewer::refresh() {
    LyricsAndArtParam request = requestFor(audio_, metadata_, fetchOnline_);
    const bool local = audio_ && audio_->audioType() == AudioType::local;
    if (!lyrics_) {
        // Only local audio follows the position. On creation the flag also sets auto-scroll; later
        // updates leave that out, so the user's choice is not overwritten.
        lyrics_ = new PlayerLyrics(scope_, std::move(request), local, local, this);
        layout()->addWidget(lyrics_);
    } else {
        lyrics_->setRequest(std::move(request), local);
    }
}
