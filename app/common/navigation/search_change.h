#pragma once

#include "common/data/audio_type.h"
#include "common/data/directory_country.h"
#include "common/data/podcast_genre.h"
#include "common/data/radio_tag_record.h"
#include "common/data/search_type.h"
#include "common/data/simple_language.h"

#include <QString>

#include <optional>

// What a view changes of the search, and whether the search then runs. A field left absent
// keeps its value; an optional field set to an empty value clears it. A new audio type resets
// the kind of search to the source's first, before the kind given here is set.
struct SearchChange {
    enum class Run {
        // Only sets: the search page asks when it is opened or when something else searches.
        none,
        // Searches; the library's answer moves to the first group with matches.
        search,
        // Drops the source's stored result first, so the list waits for the new answer.
        afresh,
        // Searches and keeps the kind of search, even where the library finds none of it.
        keepingType,
    };

    std::optional<AudioType> audioType;
    std::optional<SearchType> searchType;
    std::optional<std::optional<QString>> query;
    std::optional<std::optional<RadioTagRecord>> tag;
    std::optional<PodcastGenre> podcastGenre;
    std::optional<std::optional<SimpleLanguage>> language;
    std::optional<std::optional<DirectoryCountry>> country;
    Run run = Run::search;

    // Hands each value the change sets to the target's setter of it, the audio type first.
    template <typename Target>
    void setOn(Target& target) const {
        if (audioType) target.setAudioType(*audioType);
        if (searchType) target.setSearchType(*searchType);
        if (query) target.setSearchQuery(*query);
        if (tag) target.setTag(*tag);
        if (podcastGenre) target.setPodcastGenre(*podcastGenre);
        if (language) target.setLanguage(*language);
        if (country) target.setCountry(*country);
    }
};
