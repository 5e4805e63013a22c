/*
 * Works out what one title row shows and allows, purely from the tile's fields and without
 * changing them. The delegate asks these methods while measuring and painting, and the list asks
 * them again to decide what a click means, so both see the same row. A missing title, artist or
 * album becomes the localised "unknown" text, except in albumText and searchTerm, which leave it
 * empty.
 */
#include "common/view/tiles/local_audio_tile.h"

#include "extensions/duration_x.h"
#include "l10n/app_localizations.h"

#include <chrono>

using namespace Qt::StringLiterals;

LocalAudioTile::Leading LocalAudioTile::leading() const {
    // Pause needs the current row and a running player; a hovered row that is not current offers
    // play even while another title sounds.
    if (hovered || selected)
        return selected && isPlayerPlaying ? Leading::pauseButton : Leading::playButton;
    if (!showLeadingImage) return Leading::typeIcon;
    if (audioPageType == AudioPageType::album) return Leading::trackNumber;
    return Leading::image;
}

QString LocalAudioTile::trackNumberText() const {
    return QString::number(audio.trackNumber().value_or(0));
}

QString LocalAudioTile::titleText() const {
    const auto& title = audio.title();
    return title ? *title : AppLocalizations::of().unknown();
}

LocalAudioTile::SecondLine LocalAudioTile::secondLine() const {
    if (fileMissing) return {AppLocalizations::of().audioFileNotFound(), false};
    // Disc 2 of 2 gives the disc line, while disc 1 of 1, or a missing total, falls through to the
    // artist.
    if (audioPageType == AudioPageType::album && audio.discNumber() &&
        audio.discTotal().value_or(0) > 1) {
        return {AppLocalizations::of().disc() + u' ' + QString::number(*audio.discNumber()), false};
    }
    const auto& value = audioPageType == AudioPageType::artist ? audio.album() : audio.artist();
    return {value ? *value : AppLocalizations::of().unknown(), true};
}

bool LocalAudioTile::showsAlbumColumn() const {
    return audioTileStyle == AudioTileStyle::compact && showAlbum &&
           (audioPageType == AudioPageType::allTitlesView ||
            audioPageType == AudioPageType::playlist);
}

QString LocalAudioTile::albumText() const {
    return audio.album().value_or(QString());
}

QString LocalAudioTile::durationText() const {
    if (audio.audioType() == AudioType::radio || !audio.durationMs()) return {};
    const auto micros = std::chrono::microseconds(qint64(*audio.durationMs() * 1000.0));
    return DurationX::formattedTime(micros);
}

bool LocalAudioTile::allowRemove() const {
    return (audioPageType == AudioPageType::playlist ||
            audioPageType == AudioPageType::likedAudio) &&
           audio.audioType() != AudioType::radio;
}

QString LocalAudioTile::searchTerm() const {
    return audio.artist().value_or(QString()) + u" - "_s + audio.title().value_or(QString());
}
