/*
 * Gives the kinds of embedded picture as an enum without gaps, so that a number can serve as loop
 * index and as key to a localized name.
 */
#pragma once

#include "l10n/app_localizations.h"

#include <QList>
#include <QString>

// The kinds of embedded picture, numbered as in the tags (0 to 20).
enum class PictureTypeX {
    other,
    fileIcon32x32,
    otherFileIcon,
    coverFront,
    coverBack,
    leafletPage,
    mediaLabelCD,
    leadArtist,
    artistPerformer,
    conductor,
    bandOrchestra,
    composer,
    lyricistTextWriter,
    recordingLocation,
    duringRecording,
    duringPerformance,
    movieVideoScreenCapture,
    brightColouredFish,
    illustration,
    bandArtistLogotype,
    publisherStudioLogotype
};

namespace PictureTypeXs {
// One more than the last enumerator, publisherStudioLogotype at 20; values() stops here, so a kind
// appended to the enum needs a higher count.
inline constexpr int count = 21;
QList<PictureTypeX> values();
QString localize(PictureTypeX type, const AppLocalizations& l10n);
}  // namespace PictureTypeXs
