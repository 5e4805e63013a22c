#pragma once

#include "common/data/audio.h"
#include "common/data/audio_type.h"
#include "common/data/directory_country.h"
#include "common/data/podcast_genre.h"
#include "common/data/radio_tag_record.h"
#include "common/data/search_type.h"
#include "common/data/simple_language.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ServiceRegistry;

// What other pages need of the search page's manager to prepare a search before they open
// it. Call the setters in this order: audio type (it resets the search type), search type,
// then query, tag or genre; then search, then open "searchPageId". The search feature
// registers its implementation in the service registry.
class SearchPort {
public:
    virtual ~SearchPort() = default;

    virtual AudioType audioType() const = 0;
    virtual void setAudioType(AudioType audioType) = 0;
    virtual void setSearchType(SearchType searchType) = 0;
    virtual void setSearchQuery(const std::optional<QString>& query) = 0;
    virtual void setTag(const std::optional<RadioTagRecord>& tag) = 0;
    virtual void setPodcastGenre(PodcastGenre genre) = 0;
    virtual void setLanguage(const std::optional<SimpleLanguage>& language) = 0;
    virtual void setCountry(std::optional<DirectoryCountry> country) = 0;
    // Runs one search; ends when it has ended, failed, timed out or been overtaken. Never
    // throws: a failure is the search state's error.
    virtual QCoro::Task<void> search(bool clear, bool manualFilter) = 0;
    // Stations whose name matches, with the current radio limit; changes no state. Errors
    // reach the caller.
    virtual QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString name) = 0;

    // The registry's implementation, or null.
    static std::shared_ptr<SearchPort> find(ServiceRegistry& services);
};
