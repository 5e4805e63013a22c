#pragma once

#include "common/data/audio.h"
#include "common/data/podcast_genre.h"
#include "local_audio/data/local_search_result.h"
#include "platform/lazy_service.h"
#include "podcasts/data/podcast_search_result.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LibraryQueryDao;
class PodcastService;
class RadioService;
class ServiceRegistry;

// The three places a search can ask: the library, the podcast directory and the radio
// directory. The search manager finds it in its scope's registry (tests put a fake there);
// without one it asks the registered services.
class SearchSources {
public:
    virtual ~SearchSources() = default;

    virtual QCoro::Task<LocalSearchResult> searchLibrary(QString query) = 0;
    // The library titles of a result's ids, in the same order (none where one is gone).
    virtual QCoro::Task<QList<std::optional<Audio>>> findTitles(QList<qint64> ids) = 0;
    // `country` is a two-letter code, `language` a language code. A directory answer that is
    // not successful is thrown.
    virtual QCoro::Task<PodcastSearchResult> searchPodcasts(std::optional<QString> country,
                                                            std::optional<QString> language,
                                                            int limit, PodcastGenre genre,
                                                            std::optional<QString> query) = 0;
    virtual QCoro::Task<QList<Audio>> searchStations(int limit, std::optional<QString> name,
                                                     std::optional<QString> country,
                                                     std::optional<QString> tag,
                                                     std::optional<QString> language) = 0;
    // The genres of the active podcast directory, for the genre chips.
    virtual QCoro::Task<QList<PodcastGenre>> loadPodcastGenres() = 0;

    // The sources registered in `services`, else its services.
    static std::shared_ptr<SearchSources> in(ServiceRegistry& services);
};

// The library's queries, the podcast service and the radio service, looked up at each search.
class RegistrySearchSources : public SearchSources {
public:
    RegistrySearchSources(LazyService<LibraryQueryDao> library,
                          LazyService<PodcastService> podcasts, LazyService<RadioService> radio)
        : library_(std::move(library)), podcasts_(std::move(podcasts)), radio_(std::move(radio)) {}

    QCoro::Task<LocalSearchResult> searchLibrary(QString query) override;
    QCoro::Task<QList<std::optional<Audio>>> findTitles(QList<qint64> ids) override;
    QCoro::Task<PodcastSearchResult> searchPodcasts(std::optional<QString> country,
                                                    std::optional<QString> language, int limit,
                                                    PodcastGenre genre,
                                                    std::optional<QString> query) override;
    QCoro::Task<QList<Audio>> searchStations(int limit, std::optional<QString> name,
                                             std::optional<QString> country,
                                             std::optional<QString> tag,
                                             std::optional<QString> language) override;
    QCoro::Task<QList<PodcastGenre>> loadPodcastGenres() override;

private:
    LazyService<LibraryQueryDao> library_;
    LazyService<PodcastService> podcasts_;
    LazyService<RadioService> radio_;
};
