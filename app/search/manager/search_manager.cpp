/*
 * Turns the search page's settings into requests to the library, podcast or radio source and keeps
 * the answers in one published state. Choices come in through apply, which sets values first and
 * then starts search; search copies the state, has ask query one source and merges the answer
 * back. generation_ decides which run may still write, and the two exhausted flags carry the end
 * of paging from an answer to the next loadMore. The forwarder at the end passes the registry's
 * calls on to the scope's manager.
 */
#include "search/manager/search_manager.h"

#include "common/data/languages.h"
#include "common/data/preference_keys.h"
#include "extensions/platform_x.h"
#include "extensions/ref_x.h"
#include "extensions/string_x.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "platform/state/state_scope.h"
#include "search/data/search_timeout_exception.h"
#include "search/service/search_sources.h"
#include "settings/service/settings_service.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

const Provider<SearchManager> searchManagerProvider{"searchManagerProvider", Lifetime::autoDispose,
                                                    &SearchManager::fromServices};

namespace {

// The system's country stands in only when no code is stored. A stored empty code counts as
// stored, so it gives no country rather than the system's.
std::optional<DirectoryCountry> searchInitialCountry(const SettingsService* settings) {
    std::optional<QString> code =
        settings ? settings->getString(PreferenceKeys::lastCountryCode) : std::nullopt;
    if (!code) code = PlatformX::systemCountryCode();
    if (!code || code->isEmpty()) return std::nullopt;
    return DirectoryCountries::fromCode(*code);
}

// Unlike the country, the language has no system fallback: a code that matches none of the default
// languages exactly gives none.
std::optional<SimpleLanguage> searchInitialLanguage(const SettingsService* settings) {
    const auto code =
        settings ? settings->getString(PreferenceKeys::lastLanguageCode) : std::nullopt;
    if (!code) return std::nullopt;
    for (const SimpleLanguage& language : Languages::defaultLanguages()) {
        if (language.code == *code) return language;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SearchManager> SearchManager::fromServices(ServiceRegistry& services) {
    // The look-ups below keep this pointer and may run after the function returns, so the registry
    // must outlive the manager.
    ServiceRegistry* registry = &services;
    LazyService<SettingsService> settings([registry]() -> std::shared_ptr<SettingsService> {
        if (!registry->isRegistered<SettingsService>()) return nullptr;
        // A settings service that is registered but throws on look-up counts as absent, so search
        // still starts, on its defaults.
        try {
            return registry->get<SettingsService>();
        } catch (...) {
            return nullptr;
        }
    });
    // Nothing is caught here: a failing look-up throws inside ask, and search turns that into the
    // state's error.
    LazyService<SearchSources> sources([registry] { return SearchSources::in(*registry); });
    return std::make_unique<SearchManager>(std::move(settings), std::move(sources));
}

// What ask hands to search. The radio flag is needed because a station answer may leave its list
// unset; without the flag search would take it for a library answer and read a null pointer.
struct SearchManager::Answer {
    // Exactly one of the three is filled; the radio list stays empty for a name search
    // without a query.
    bool radio = false;
    std::optional<QList<Audio>> stations;
    // The most stations a full answer can hold, which search compares with the number that came.
    int radioAsked = 0;
    std::shared_ptr<const PodcastSearchResult> podcasts;
    int podcastAsked = 0;
    std::shared_ptr<const LocalSearchResult> library;
};

SearchState SearchManager::build(Ref& ref) {
    RefX::cacheFor(ref, keepAlive);
    auto settings = settings_.get();
    SearchState s;
    const auto stored =
        settings ? settings->getString(PreferenceKeys::selectedSearchAudioType) : std::nullopt;
    // A name this version does not know counts as unset.
    const auto& key = PreferenceKeys::selectedSearchAudioType;
    // The fallback is worked out each time, even when the stored name is known, so the default
    // must itself be a known name.
    s.audioType =
        audioTypeFromName(key.orDefault(stored)).value_or(*audioTypeFromName(key.defaultValue()));
    // The kind of search is not stored; it starts as the first one of the source, whose list must
    // therefore not be empty.
    s.searchTypes = searchTypesFromAudioType(s.audioType);
    s.searchType = s.searchTypes.first();
    s.country = searchInitialCountry(settings.get());
    s.language = searchInitialLanguage(settings.get());
    return s;
}

void SearchManager::publish(const SearchStatePatch& patch) {
    setState(state().copyWith(patch));
}

// The end of one list says nothing about another request, so setters that change the request call
// this. They do so before publish, because the flags are not part of the state and a watcher may
// ask canLoadMore as soon as the state changes.
void SearchManager::reopenPaging() {
    radioExhausted_ = false;
    podcastExhausted_ = false;
}

void SearchManager::setAudioType(AudioType audioType) {
    if (audioType == state().audioType) return;
    // The write is not awaited, so the page changes source without waiting for storage.
    if (auto settings = settings_.get()) {
        detachLogged(
            settings->setValue(PreferenceKeys::selectedSearchAudioType, audioTypeName(audioType)),
            u"SearchManager"_s);
    }
    const QList<SearchType> types = searchTypesFromAudioType(audioType);
    // Source, kinds and chosen kind go out in one patch, so no watcher sees a kind that belongs to
    // the source just left.
    SearchStatePatch patch;
    patch.audioType = audioType;
    patch.searchTypes = types;
    patch.searchType = types.first();
    reopenPaging();
    publish(patch);
}

// The kind must belong to the current source: ask goes by the kind, while clearing and paging go
// by the audio type.
void SearchManager::setSearchType(SearchType searchType) {
    if (searchType == state().searchType) return;
    SearchStatePatch patch;
    patch.searchType = searchType;
    reopenPaging();
    publish(patch);
}

// An unset query and an empty text compare as different, so going from one to the other still
// publishes. Limits that loadMore raised for the old text fall back to their initial values.
void SearchManager::setSearchQuery(const std::optional<QString>& query) {
    if (query == state().searchQuery) return;
    SearchStatePatch patch;
    patch.searchQuery = query;
    patch.podcastLimit = SearchState::initialPodcastLimit;
    patch.radioLimit = SearchState::initialRadioLimit;
    reopenPaging();
    publish(patch);
}

void SearchManager::setTag(const std::optional<RadioTagRecord>& tag) {
    if (tag == state().tag) return;
    SearchStatePatch patch;
    patch.tag = tag;
    reopenPaging();
    publish(patch);
}

void SearchManager::setPodcastGenre(PodcastGenre genre) {
    if (genre == state().podcastGenre) return;
    SearchStatePatch patch;
    patch.podcastGenre = genre;
    reopenPaging();
    publish(patch);
}

void SearchManager::setLanguage(const std::optional<SimpleLanguage>& language) {
    if (language == state().language) return;
    SearchStatePatch patch;
    patch.language = language;
    reopenPaging();
    publish(patch);
}

void SearchManager::setCountry(std::optional<DirectoryCountry> country) {
    if (country == state().country) return;
    SearchStatePatch patch;
    patch.country = country;
    reopenPaging();
    publish(patch);
}

void SearchManager::incrementLimit(int n) {
    if (state().audioType == AudioType::podcast) {
        incrementPodcastLimit(n);
    } else {
        incrementRadioLimit(n);
    }
}

// The sum is not held to radioCap here; canLoadMore stops further raises, and ask allows for the
// cap when it notes how many stations to expect.
void SearchManager::incrementRadioLimit(int n) {
    SearchStatePatch patch;
    patch.radioLimit = state().radioLimit + n;
    publish(patch);
}

void SearchManager::incrementPodcastLimit(int n) {
    SearchStatePatch patch;
    patch.podcastLimit = state().podcastLimit + n;
    publish(patch);
}

bool SearchManager::canLoadMore() const {
    const SearchState& s = state();
    switch (s.audioType) {
        case AudioType::local:
            return false;
        case AudioType::radio:
            // Both tests are needed: an answer of 300 to a limit of 300 is not short, so the flag
            // stays false and only the cap ends paging.
            return !radioExhausted_ && s.radioLimit < radioCap;
        case AudioType::podcast:
            return !podcastExhausted_ && s.podcastLimit < podcastCap;
    }
    return false;
}

QCoro::Task<void> SearchManager::loadMore(int n) {
    if (!canLoadMore()) co_return;
    incrementLimit(n);
    // The sources take a limit but no offset, so the longer list is fetched from its start and
    // replaces the shown one. Nothing is cleared first, which keeps the page filled meanwhile.
    co_await search(false, false);
}

// Queries the one source that the kind of search belongs to. The state comes by value, so changes
// during the wait do not reach the request. After a wait no member of the manager is used, and
// that must stay so: a timed-out request goes on and may outlast the manager.
QCoro::Task<SearchManager::Answer> SearchManager::ask(SearchState read) {
    auto sources = sources_.get();
    Answer answer;
    switch (read.searchType) {
        case SearchType::radioName:
        case SearchType::radioTag:
        case SearchType::radioCountry:
        case SearchType::radioLanguage: {
            // Only the filter that the kind names is filled, so a tag search ignores a typed name
            // and a chosen country.
            std::optional<QString> name, country, tag, language;
            if (read.searchType == SearchType::radioName) name = read.searchQuery;
            if (read.searchType == SearchType::radioTag && read.tag) tag = read.tag->name;
            // Stations are looked up by the country's name, podcasts further down by its code.
            if (read.searchType == SearchType::radioCountry && read.country)
                country = StringExtension::camelToSentence(DirectoryCountries::name(*read.country));
            if (read.searchType == SearchType::radioLanguage && read.language)
                language = read.language->name.toLower();
            answer.radio = true;
            // The request carries the full limit, but a full answer ends at the cap: a limit of
            // 310 expects 300, so 300 stations do not count as a short answer.
            answer.radioAsked = std::min(read.radioLimit, radioCap);
            QList<Audio> stations =
                co_await sources->searchStations(read.radioLimit, name, country, tag, language);
            // Only a name search needs its text. A tag, country or language search keeps its list
            // even when its filter is unset.
            const bool keep = read.searchType != SearchType::radioName ||
                              (read.searchQuery && !read.searchQuery->isEmpty());
            if (keep) answer.stations = std::move(stations);
            break;
        }
        case SearchType::podcastTitle: {
            std::optional<QString> country, language;
            // DirectoryCountry::none is a value of its own, not an empty optional, and must be
            // sent as no country.
            if (read.country && *read.country != DirectoryCountry::none)
                country = DirectoryCountries::code(*read.country);
            if (read.language) language = read.language->code;
            answer.podcastAsked = std::min(read.podcastLimit, podcastCap);
            PodcastSearchResult result = co_await sources->searchPodcasts(
                country, language, read.podcastLimit, read.podcastGenre, read.searchQuery);
            answer.podcasts = std::make_shared<const PodcastSearchResult>(std::move(result));
            break;
        }
        // Every other kind is a library one. The kind is not passed on: one query brings titles,
        // albums, artists, genres and playlists together, and search decides which to show.
        default: {
            // No text finds nothing: the page shows no results for it, and asking would read
            // the whole library.
            const QString query = read.searchQuery.value_or(QString());
            LocalSearchResult result;
            if (!query.isEmpty()) result = co_await sources->searchLibrary(query);
            answer.library = std::make_shared<const LocalSearchResult>(std::move(result));
            break;
        }
    }
    co_return answer;
}

namespace {
// A task that is already done. apply is a plain function, not a coroutine, and needs a task to
// return when no search is wanted.
QCoro::Task<void> searchNotAsked() {
    co_return;
}
}  // namespace

QCoro::Task<void> SearchManager::apply(SearchChange change) {
    // Must come before the search, which takes its request from the state alone.
    change.setOn(*this);
    switch (change.run) {
        case SearchChange::Run::none:
            break;
        case SearchChange::Run::search:
            return search(false, false);
        case SearchChange::Run::afresh:
            return search(true, false);
        case SearchChange::Run::keepingType:
            return search(false, true);
    }
    return searchNotAsked();
}

// The source is set before the list is cleared, so going from radio to podcasts drops the old
// podcast list and leaves the stations in the state.
QCoro::Task<void> SearchManager::chooseAudioType(AudioType audioType) {
    return apply({.audioType = audioType, .run = SearchChange::Run::afresh});
}

// Without keepingType a library answer would pick the kind itself: someone choosing albums would
// be sent back to titles whenever a title matched.
QCoro::Task<void> SearchManager::chooseSearchType(SearchType searchType) {
    return apply({.searchType = searchType, .run = SearchChange::Run::keepingType});
}

QCoro::Task<void> SearchManager::typeQuery(QString text) {
    SearchChange change{.query = std::optional<QString>(text)};
    if (text.isEmpty()) change.podcastGenre = PodcastGenre::all;
    return apply(std::move(change));
}

QCoro::Task<void> SearchManager::chooseTag(std::optional<RadioTagRecord> tag) {
    return apply({.tag = std::move(tag)});
}

QCoro::Task<void> SearchManager::chooseCountry(DirectoryCountry country) {
    const auto run = state().audioType == AudioType::podcast ? SearchChange::Run::afresh
                                                             : SearchChange::Run::search;
    return apply({.country = std::optional<DirectoryCountry>(country), .run = run});
}

QCoro::Task<void> SearchManager::chooseLanguage(std::optional<SimpleLanguage> language) {
    return apply({.language = std::move(language)});
}

QCoro::Task<void> SearchManager::chooseGenre(PodcastGenre genre) {
    // The query is named but empty, which clears it; leaving it out would keep the typed text and
    // narrow the genre by it.
    return apply({.query = std::optional<QString>(),
                  .podcastGenre = genre,
                  .run = SearchChange::Run::afresh});
}

// Runs one search from loading state to stored answer. A source that fails or takes too long ends
// as an error in the state, not as an exception for the awaiting caller.
QCoro::Task<void> SearchManager::search(bool clear, bool manualFilter) {
    // The manager can be dropped while the answer is awaited; this pointer then turns null.
    QPointer<SearchManager> alive(this);
    const int run = ++generation_;
    SearchStatePatch starting;
    starting.isLoading = true;
    // Error and trace are given an empty value on purpose, which clears them; a field the patch
    // does not name keeps what it had.
    starting.error = std::optional<SearchError>();
    starting.stackTrace = std::optional<QString>();
    // Only the current source's list is dropped; the other sources keep theirs.
    if (clear) {
        switch (state().audioType) {
            case AudioType::radio:
                starting.radioSearchResult = std::optional<QList<Audio>>();
                break;
            case AudioType::podcast:
                starting.podcastSearchResult = std::shared_ptr<const PodcastSearchResult>();
                break;
            case AudioType::local:
                starting.localSearchResult = std::shared_ptr<const LocalSearchResult>();
                break;
        }
    }
    publish(starting);
    // A copy, because setters may change the state during the wait. The request sent and the
    // request stored beside the result both come from it, so a result stays paired with what it
    // answers.
    const SearchState read = state();

    // The answer is stored only after the wait: a run that timed out has ended, and its late
    // answer must not land under the time-out's error.
    std::optional<Answer> answer;
    // Held until the check below, so that an outdated run that failed stays as silent as one that
    // succeeded.
    std::exception_ptr failure;
    try {
        auto asking = withTimeout(ask(read), timeout, SearchTimeoutException());
        answer = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first, since generation_ cannot be read once the manager is gone. If
    // run 1 returns after run 2 has started, it finds 2 and leaves without touching isLoading,
    // which now belongs to run 2.
    if (!alive || generation_ != run) co_return;

    SearchStatePatch done;
    done.isLoading = false;
    // A failure leaves results, their requests and the paging flags alone, so a list that was not
    // cleared stays beside the error.
    if (failure) {
        SearchError error = SearchError::from(failure);
        // No call stack, only the place and the kind of search as a number.
        done.stackTrace =
            std::optional<QString>(u"SearchManager.search("_s +
                                   QString::number(static_cast<int>(read.searchType)) + u")"_s);
        done.error = std::optional<SearchError>(std::move(error));
    } else if (answer->radio) {
        done.radioSearchResult = answer->stations;
        done.radioAnswers = std::optional<SearchRequest>(read.request(AudioType::radio));
        // Fewer than expected means the list has ended: 20 of 50 closes paging. 50 of 50 leaves it
        // open even if there are no more, and the next loadMore finds out. The flag is set before
        // publish so that watchers read the new value.
        radioExhausted_ = !answer->stations || answer->stations->size() < answer->radioAsked;
    } else if (answer->podcasts) {
        done.podcastSearchResult = answer->podcasts;
        done.podcastAnswers = std::optional<SearchRequest>(read.request(AudioType::podcast));
        podcastExhausted_ = answer->podcasts->items.size() < answer->podcastAsked;
    } else {
        done.localSearchResult = answer->library;
        done.localAnswers = std::optional<SearchRequest>(read.request(AudioType::local));
        // Moves to the first kind that has hits, in the order below: no titles but two albums and
        // an artist gives localAlbum. Without hits the kind stays as it was.
        if (!manualFilter) {
            const LocalSearchResult& r = *answer->library;
            SearchType type = read.searchType;
            if (!r.titleIds.isEmpty())
                type = SearchType::localTitle;
            else if (!r.albums.isEmpty())
                type = SearchType::localAlbum;
            else if (!r.artists.isEmpty())
                type = SearchType::localArtist;
            else if (!r.genres.isEmpty())
                type = SearchType::localGenreName;
            else if (!r.playlists.isEmpty())
                type = SearchType::localPlaylists;
            done.searchType = type;
        }
    }
    publish(done);
}

// A look-up beside the page's own search: it uses the page's radio limit but publishes nothing,
// takes no generation number and has no time limit. Exceptions go to the caller.
QCoro::Task<std::optional<QList<Audio>>> SearchManager::radioNameSearch(QString name) {
    const int limit = state().radioLimit;
    auto sources = sources_.get();
    QList<Audio> stations = co_await sources->searchStations(limit, std::move(name), std::nullopt,
                                                             std::nullopt, std::nullopt);
    co_return stations;
}

// --- The registry's port ---------------------------------------------------------------------

SearchManager& SearchPortForwarder::manager() const {
    // Read at each call and not kept, because the provider can drop the manager and a stored
    // reference would then dangle.
    return scope_->read(searchManagerProvider);
}

AudioType SearchPortForwarder::audioType() const {
    return manager().audioType();
}
QCoro::Task<void> SearchPortForwarder::apply(SearchChange change) {
    return manager().apply(std::move(change));
}
QCoro::Task<std::optional<QList<Audio>>> SearchPortForwarder::radioNameSearch(QString name) {
    return manager().radioNameSearch(std::move(name));
}
