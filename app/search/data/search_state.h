#pragma once

#include "common/data/audio.h"
#include "common/data/audio_type.h"
#include "common/data/directory_country.h"
#include "common/data/podcast_genre.h"
#include "common/data/radio_tag_record.h"
#include "common/data/search_type.h"
#include "common/data/simple_language.h"
#include "local_audio/data/local_search_result.h"
#include "podcasts/data/podcast_search_result.h"

#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// What a search failed with: the exception for the error body, its text for comparing.
struct SearchError {
    std::exception_ptr exception;
    QString text;
    bool isTimeout = false;

    static SearchError from(std::exception_ptr error);
    bool operator==(const SearchError& other) const {
        return text == other.text && isTimeout == other.isTimeout;
    }
};

// A field of a state copy: absent keeps the value.
template <typename T>
using Keep = std::optional<T>;
// An optional field of a state copy: absent keeps the value, an empty inner value clears it.
template <typename T>
using KeepOrSet = std::optional<std::optional<T>>;

struct SearchStatePatch;

// What a result answers: the source's kind of search and the text or filters it was asked
// with. The limits are left out, so asking for more of the same keeps its list in sight.
struct SearchRequest {
    SearchType searchType = SearchType::podcastTitle;
    std::optional<QString> query;
    std::optional<DirectoryCountry> country;
    std::optional<SimpleLanguage> language;
    std::optional<QString> tag;
    PodcastGenre podcastGenre = PodcastGenre::all;

    bool operator==(const SearchRequest&) const = default;
};

// Everything the search page shows. Library and podcast results are shared, not copied:
// a new state costs nothing per result, and two states hold the same result only when they
// point at the same one.
struct SearchState {
    AudioType audioType = AudioType::podcast;
    QList<SearchType> searchTypes = searchTypesFromAudioType(AudioType::podcast);
    SearchType searchType = SearchType::podcastTitle;
    std::optional<QString> searchQuery;
    std::optional<DirectoryCountry> country;
    std::optional<SimpleLanguage> language;
    std::optional<RadioTagRecord> tag;
    PodcastGenre podcastGenre = PodcastGenre::all;
    int podcastLimit = 32;
    int radioLimit = 64;
    std::optional<QList<Audio>> radioSearchResult;
    std::shared_ptr<const LocalSearchResult> localSearchResult;
    std::shared_ptr<const PodcastSearchResult> podcastSearchResult;
    bool isLoading = false;
    std::optional<SearchError> error;
    std::optional<QString> stackTrace;
    // The request each stored result answers.
    std::optional<SearchRequest> radioAnswers;
    std::optional<SearchRequest> localAnswers;
    std::optional<SearchRequest> podcastAnswers;

    // The request the fields make now for a source.
    SearchRequest request(AudioType source) const;
    // The stored results, each only while it answers the request the fields make now: a view
    // draws these, never a result of an earlier text (the whole library's counts after the
    // field was cleared, say).
    const QList<Audio>* shownRadioResult() const;
    std::shared_ptr<const LocalSearchResult> shownLocalResult() const;
    std::shared_ptr<const PodcastSearchResult> shownPodcastResult() const;

    static constexpr int initialPodcastLimit = 32;
    static constexpr int initialRadioLimit = 64;

    SearchState copyWith(const SearchStatePatch& patch) const;
    bool operator==(const SearchState& other) const;
};

struct SearchStatePatch {
    Keep<AudioType> audioType;
    Keep<QList<SearchType>> searchTypes;
    Keep<SearchType> searchType;
    KeepOrSet<QString> searchQuery;
    KeepOrSet<DirectoryCountry> country;
    KeepOrSet<SimpleLanguage> language;
    KeepOrSet<RadioTagRecord> tag;
    Keep<PodcastGenre> podcastGenre;
    Keep<int> podcastLimit;
    Keep<int> radioLimit;
    KeepOrSet<QList<Audio>> radioSearchResult;
    Keep<std::shared_ptr<const LocalSearchResult>> localSearchResult;
    Keep<std::shared_ptr<const PodcastSearchResult>> podcastSearchResult;
    Keep<bool> isLoading;
    KeepOrSet<SearchError> error;
    KeepOrSet<QString> stackTrace;
    KeepOrSet<SearchRequest> radioAnswers;
    KeepOrSet<SearchRequest> localAnswers;
    KeepOrSet<SearchRequest> podcastAnswers;
};
