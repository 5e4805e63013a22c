#pragma once

#include <memory>

// What the library pages' search button needs of the search page's manager. The search
// subsystem registers its implementation in the service registry.
class LocalSearchPort {
public:
    virtual ~LocalSearchPort() = default;
    // Whether the search is set to local audio.
    virtual bool searchesLocalAudio() const = 0;
    // Sets the search to local titles, clears its query and starts it.
    virtual void searchLocalTitles() = 0;

    static std::shared_ptr<LocalSearchPort> find();
};
