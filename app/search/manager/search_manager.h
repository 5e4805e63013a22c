#pragma once

#include "common/navigation/search_port.h"
#include "platform/clock.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"
#include "search/data/search_state.h"

#include <chrono>
#include <memory>

class SearchSources;
class SettingsService;
class StateScope;

// The search page's state: source, kind of search, query, filters, how many results to ask
// for, the last result of each source, and whether a search runs or failed. Only the newest
// search writes its answer and its end; older ones change nothing when they come back.
class SearchManager : public StateManager<SearchState>, public SearchPort {
public:
    static constexpr Millis timeout{std::chrono::seconds(20)};
    static constexpr Millis keepAlive{std::chrono::seconds(10)};
    // What the directories give at most, whatever is asked.
    static constexpr int podcastCap = 80;
    static constexpr int radioCap = 300;

    // Without settings (their look-up gives null) the search starts from its defaults and
    // stores nothing.
    SearchManager(LazyService<SettingsService> settings, LazyService<SearchSources> sources)
        : settings_(std::move(settings)), sources_(std::move(sources)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<SearchManager> fromServices(ServiceRegistry& services);

    AudioType audioType() const override { return state().audioType; }

    // The one way a view changes what is searched: sets what the change names, then
    // searches as it says.
    QCoro::Task<void> apply(SearchChange change) override;
    // What the page's own controls choose, each set and searched the way the page always
    // has: a new source or genre drops the shown list, a chosen kind of search stays.
    QCoro::Task<void> chooseAudioType(AudioType audioType);
    QCoro::Task<void> chooseSearchType(SearchType searchType);
    // The text field's text, once its wait has run out; no text also drops the genre.
    QCoro::Task<void> typeQuery(QString text);
    QCoro::Task<void> chooseTag(std::optional<RadioTagRecord> tag);
    // Only the podcast directory's list (the location filter) is dropped at once; a station
    // list stays until the answer.
    QCoro::Task<void> chooseCountry(DirectoryCountry country);
    QCoro::Task<void> chooseLanguage(std::optional<SimpleLanguage> language);
    // A genre lists the directory's podcasts of it, whatever was typed.
    QCoro::Task<void> chooseGenre(PodcastGenre genre);
    // The same search again, its shown list dropped first (retry, refresh).
    QCoro::Task<void> refresh() { return apply({.run = SearchChange::Run::afresh}); }

    // Set one value without searching (what apply does with Run::none).
    void setAudioType(AudioType audioType);
    void setSearchType(SearchType searchType);
    void setSearchQuery(const std::optional<QString>& query);
    void setTag(const std::optional<RadioTagRecord>& tag);
    void setPodcastGenre(PodcastGenre genre);
    void setLanguage(const std::optional<SimpleLanguage>& language);
    void setCountry(std::optional<DirectoryCountry> country);

    // The podcast limit on podcasts, else the radio limit.
    void incrementLimit(int n);
    void incrementRadioLimit(int n);
    void incrementPodcastLimit(int n);

    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString name) override;

    // Whether asking for more of the current source can bring anything new: not on the
    // library, not once an answer held fewer than asked for, not past the directory's cap.
    // A new query, source or filter opens it again.
    bool canLoadMore() const;
    // Raises the limit by n and searches, when canLoadMore.
    QCoro::Task<void> loadMore(int n);

    int generation() const { return generation_; }

protected:
    SearchState build(Ref& ref) override;

private:
    struct Answer;
    // Runs one search with what is set; see SearchChange::Run for `clear` (afresh) and
    // `manualFilter` (keepingType).
    QCoro::Task<void> search(bool clear, bool manualFilter);
    QCoro::Task<Answer> ask(SearchState read);
    void publish(const SearchStatePatch& patch);
    void reopenPaging();

    LazyService<SettingsService> settings_;
    LazyService<SearchSources> sources_;
    int generation_ = 0;
    bool radioExhausted_ = false;
    bool podcastExhausted_ = false;
};

// Dropped 10 s after its last watcher.
extern const Provider<SearchManager> searchManagerProvider;

// The search port of the registry: the scope's search manager, created on demand.
class SearchPortForwarder : public SearchPort {
public:
    // The scope must outlive the forwarder.
    explicit SearchPortForwarder(StateScope& scope) : scope_(&scope) {}

    AudioType audioType() const override;
    QCoro::Task<void> apply(SearchChange change) override;
    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString name) override;

private:
    SearchManager& manager() const;

    StateScope* scope_;
};
