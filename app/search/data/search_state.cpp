/*
 * Holds the rules by which search states are copied, compared and matched to their results. A
 * change goes through copyWith, which lays a patch over a copy and leaves the old state as it was.
 * Each stored result carries the request it answers; request derives the current one from the
 * fields, and the shown results are withheld when the two differ. A late or outdated answer can
 * thus stay stored without being displayed.
 */
#include "search/data/search_state.h"

#include "search/data/search_timeout_exception.h"

SearchError SearchError::from(std::exception_ptr error) {
    SearchError e;
    e.exception = error;
    try {
        // Rethrowing is how the type behind the pointer is found. The timeout handler stands
        // before the general one because the first match wins. A null pointer throws nothing and
        // gives an empty text with no timeout.
        if (error) std::rethrow_exception(error);
    } catch (const SearchTimeoutException& t) {
        e.text = QString::fromUtf8(t.what());
        e.isTimeout = true;
    } catch (const std::exception& x) {
        e.text = QString::fromUtf8(x.what());
    } catch (...) {
        e.text = QStringLiteral("unknown error");
    }
    return e;
}

namespace {
template <typename T>
void searchStateApply(T& field, const std::optional<T>& patch) {
    // The test sees just the outer optional. For a clearable field T is itself an optional, so a
    // patch that holds an empty one passes the test and clears the field.
    if (patch) field = *patch;
}
}  // namespace

// A new field needs its line here and in the patch, or copies could not change it, and one in
// operator== too, or a change to it would go unnoticed there.
SearchState SearchState::copyWith(const SearchStatePatch& p) const {
    SearchState s = *this;
    searchStateApply(s.audioType, p.audioType);
    searchStateApply(s.searchTypes, p.searchTypes);
    searchStateApply(s.searchType, p.searchType);
    searchStateApply(s.searchQuery, p.searchQuery);
    searchStateApply(s.country, p.country);
    searchStateApply(s.language, p.language);
    searchStateApply(s.tag, p.tag);
    searchStateApply(s.podcastGenre, p.podcastGenre);
    searchStateApply(s.podcastLimit, p.podcastLimit);
    searchStateApply(s.radioLimit, p.radioLimit);
    searchStateApply(s.radioSearchResult, p.radioSearchResult);
    searchStateApply(s.localSearchResult, p.localSearchResult);
    searchStateApply(s.podcastSearchResult, p.podcastSearchResult);
    searchStateApply(s.isLoading, p.isLoading);
    searchStateApply(s.error, p.error);
    searchStateApply(s.stackTrace, p.stackTrace);
    searchStateApply(s.radioAnswers, p.radioAnswers);
    searchStateApply(s.localAnswers, p.localAnswers);
    searchStateApply(s.podcastAnswers, p.podcastAnswers);
    return s;
}

SearchRequest SearchState::request(AudioType source) const {
    SearchRequest r;
    switch (source) {
        case AudioType::local:
            // One answer holds every group: the chosen chip does not change it, and no text
            // asks the same as an empty one.
            r.searchType = SearchType::localTitle;
            r.query = searchQuery.value_or(QString());
            break;
        case AudioType::radio:
            // A search type of another source counts as a search by name. Just the filter of the
            // chosen kind is filled in, so changing the country during a name search leaves the
            // radio result valid.
            r.searchType =
                audioTypeOf(searchType) == AudioType::radio ? searchType : SearchType::radioName;
            if (r.searchType == SearchType::radioName) r.query = searchQuery;
            if (r.searchType == SearchType::radioTag && tag) r.tag = tag->name;
            if (r.searchType == SearchType::radioCountry) r.country = country;
            if (r.searchType == SearchType::radioLanguage) r.language = language;
            break;
        case AudioType::podcast:
            // The chosen type plays no part for podcasts, but the text and all three filters do:
            // changing any of them makes the stored result outdated.
            r.searchType = SearchType::podcastTitle;
            r.query = searchQuery;
            r.country = country;
            r.language = language;
            r.podcastGenre = podcastGenre;
            break;
    }
    return r;
}

const QList<Audio>* SearchState::shownRadioResult() const {
    // An empty radioAnswers equals no request, so a result without one stays hidden. A list found
    // for "jazz" vanishes once the query is "rock" and returns if it is "jazz" again. The pointer
    // leads into this state and must not outlive it.
    if (!radioSearchResult || radioAnswers != request(AudioType::radio)) return nullptr;
    return &*radioSearchResult;
}

std::shared_ptr<const LocalSearchResult> SearchState::shownLocalResult() const {
    if (!localSearchResult || localAnswers != request(AudioType::local)) return nullptr;
    return localSearchResult;
}

std::shared_ptr<const PodcastSearchResult> SearchState::shownPodcastResult() const {
    if (!podcastSearchResult || podcastAnswers != request(AudioType::podcast)) return nullptr;
    return podcastSearchResult;
}

bool SearchState::operator==(const SearchState& o) const {
    // The search types compare as sets.
    bool sameTypes = searchTypes.size() == o.searchTypes.size();
    for (SearchType t : searchTypes) sameTypes = sameTypes && o.searchTypes.contains(t);
    // The radio list is compared by its entries, the two shared results by address, and the error
    // by its text and timeout flag.
    return audioType == o.audioType && sameTypes && searchType == o.searchType &&
           searchQuery == o.searchQuery && country == o.country && language == o.language &&
           tag == o.tag && podcastGenre == o.podcastGenre && podcastLimit == o.podcastLimit &&
           radioLimit == o.radioLimit && radioSearchResult == o.radioSearchResult &&
           localSearchResult == o.localSearchResult &&
           podcastSearchResult == o.podcastSearchResult && isLoading == o.isLoading &&
           error == o.error && stackTrace == o.stackTrace && radioAnswers == o.radioAnswers &&
           localAnswers == o.localAnswers && podcastAnswers == o.podcastAnswers;
}
