#pragma once

#include "common/data/audio_type.h"

#include <QList>
#include <QString>

class AppLocalizations;

// The kinds of search, in the order the search page lists them. Each belongs to the audio
// type its name starts with.
enum class SearchType {
    localTitle,
    localArtist,
    localAlbum,
    localGenreName,
    localPlaylists,
    radioName,
    radioTag,
    radioCountry,
    radioLanguage,
    podcastTitle,
};

// The search types of one audio type, in the order above.
QList<SearchType> searchTypesFromAudioType(AudioType audioType);
AudioType audioTypeOf(SearchType searchType);
// The chip label ("Titles", "Name", ...).
QString localize(SearchType searchType, const AppLocalizations& l10n);
