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
    void setAudioType(AudioType audioType) override;
    void setSearchType(SearchType searchType) override;
    void setSearchQuery(const std::optional<QString>& query) override;
    void setTag(const std::optional<RadioTagRecord>& tag) override;
    void setPodcastGenre(PodcastGenre genre) override;
    void setLanguage(const std::optional<SimpleLanguage>& language) override;
    void setCountry(std::optional<DirectoryCountry> country) override;

    // The podcast limit on podcasts, else the radio limit.
    void incrementLimit(int n);
    void incrementRadioLimit(int n);
    void incrementPodcastLimit(int n);

    QCoro::Task<void> search(bool clear = false, bool manualFilter = false) override;
    QCoro::Task<void> refresh() { return search(true, false); }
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
    void setAudioType(AudioType audioType) override;
    void setSearchType(SearchType searchType) override;
    void setSearchQuery(const std::optional<QString>& query) override;
    void setTag(const std::optional<RadioTagRecord>& tag) override;
    void setPodcastGenre(PodcastGenre genre) override;
    void setLanguage(const std::optional<SimpleLanguage>& language) override;
    void setCountry(std::optional<DirectoryCountry> country) override;
    QCoro::Task<void> search(bool clear, bool manualFilter) override;
    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString name) override;

private:
    SearchManager& manager() const;

    StateScope* scope_;
};
