#pragma once

#include "common/navigation/search_port.h"

// A search port that hands each part of a change to its own hook, audio type first: a fake
// records the parts it cares about in its own words.
class RecordingSearchPortBase : public SearchPort {
public:
    QCoro::Task<void> apply(SearchChange change) override {
        change.setOn(*this);
        if (change.run != SearchChange::Run::none) searched(change.run);
        co_return;
    }

    // What the change sets, one part each (public for SearchChange::setOn).
    virtual void setAudioType(AudioType) {}
    virtual void setSearchType(SearchType) {}
    virtual void setSearchQuery(const std::optional<QString>&) {}
    virtual void setTag(const std::optional<RadioTagRecord>&) {}
    virtual void setPodcastGenre(PodcastGenre) {}
    virtual void setLanguage(const std::optional<SimpleLanguage>&) {}
    virtual void setCountry(std::optional<DirectoryCountry>) {}
    virtual void searched(SearchChange::Run) {}
};
