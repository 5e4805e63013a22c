#include "search/data/search_state.h"

#include "search/data/search_timeout_exception.h"

SearchError SearchError::from(std::exception_ptr error) {
    SearchError e;
    e.exception = error;
    try {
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
    if (patch) field = *patch;
}
}  // namespace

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
    return s;
}

bool SearchState::operator==(const SearchState& o) const {
    // The search types compare as sets.
    bool sameTypes = searchTypes.size() == o.searchTypes.size();
    for (SearchType t : searchTypes) sameTypes = sameTypes && o.searchTypes.contains(t);
    return audioType == o.audioType && sameTypes && searchType == o.searchType &&
           searchQuery == o.searchQuery && country == o.country && language == o.language &&
           tag == o.tag && podcastGenre == o.podcastGenre && podcastLimit == o.podcastLimit &&
           radioLimit == o.radioLimit && radioSearchResult == o.radioSearchResult &&
           localSearchResult == o.localSearchResult &&
           podcastSearchResult == o.podcastSearchResult && isLoading == o.isLoading &&
           error == o.error && stackTrace == o.stackTrace;
}
