/*
 * Links each search type to the audio type it searches and to its label. audioTypeOf() holds the
 * grouping, and searchTypesFromAudioType() gets the reverse by filtering the list of all types
 * through it, so the groups are defined in one place.
 */
#include "common/data/search_type.h"

#include "l10n/app_localizations.h"

namespace {
// Sets the order of the types in a returned list. A new type must be added here by hand: left out,
// it still compiles but is in no list.
constexpr SearchType kAllSearchTypes[] = {
    SearchType::localTitle,     SearchType::localArtist,    SearchType::localAlbum,
    SearchType::localGenreName, SearchType::localPlaylists, SearchType::radioName,
    SearchType::radioTag,       SearchType::radioCountry,   SearchType::radioLanguage,
    SearchType::podcastTitle,
};
}  // namespace

AudioType audioTypeOf(SearchType searchType) {
    switch (searchType) {
        case SearchType::localTitle:
        case SearchType::localArtist:
        case SearchType::localAlbum:
        case SearchType::localGenreName:
        case SearchType::localPlaylists:
            return AudioType::local;
        case SearchType::radioName:
        case SearchType::radioTag:
        case SearchType::radioCountry:
        case SearchType::radioLanguage:
            return AudioType::radio;
        case SearchType::podcastTitle:
            return AudioType::podcast;
    }
    // Reached only by a value outside the enum. As the switch has no default label, compilers can
    // warn of a new type without a case.
    return AudioType::local;
}

QList<SearchType> searchTypesFromAudioType(AudioType audioType) {
    QList<SearchType> types;
    for (const auto type : kAllSearchTypes) {
        // For radio this keeps radioName, radioTag, radioCountry and radioLanguage, in that order;
        // an audio type that no search type maps to gives an empty list.
        if (audioTypeOf(type) == audioType) types.append(type);
    }
    return types;
}

// The label leaves out the audio type, so radioName is just the word for a name and needs its
// surroundings to be clear.
QString localize(SearchType searchType, const AppLocalizations& l10n) {
    switch (searchType) {
        case SearchType::localTitle:
            return l10n.titles();
        case SearchType::localArtist:
            return l10n.artists();
        case SearchType::localAlbum:
            return l10n.albums();
        case SearchType::localGenreName:
            return l10n.genres();
        case SearchType::localPlaylists:
            return l10n.playlists();
        case SearchType::radioName:
            return l10n.name();
        case SearchType::radioTag:
            return l10n.tag();
        case SearchType::radioCountry:
            return l10n.country();
        case SearchType::radioLanguage:
            return l10n.language();
        case SearchType::podcastTitle:
            return l10n.title();
    }
    return {};
}
