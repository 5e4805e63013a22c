#pragma once

#include "common/data/audio.h"
#include "common/data/audio_type.h"
#include "common/navigation/search_change.h"

#include <QList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ServiceRegistry;

// What other pages need of the search page's manager to prepare a search before they open
// it: one change names what it sets and whether it searches, then the page opens
// "searchPageId". The search feature registers its implementation in the service registry.
class SearchPort {
public:
    virtual ~SearchPort() = default;

    virtual AudioType audioType() const = 0;
    // Sets what the change names and runs the search it asks for; ends when that search has
    // ended, failed, timed out or been overtaken. Never throws: a failure is the search
    // state's error.
    virtual QCoro::Task<void> apply(SearchChange change) = 0;
    // Stations whose name matches, with the current radio limit; changes no state. Errors
    // reach the caller.
    virtual QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString name) = 0;

    // The registry's implementation, or null.
    static std::shared_ptr<SearchPort> find(ServiceRegistry& services);
};
