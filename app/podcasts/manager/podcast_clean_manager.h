#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/provider.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PodcastService;

// The managers that a feature keeps per feed (a podcast's episode list, short info, genre):
// each such feature adds a drop here, in the ServiceRegistry, so that a clean-up makes the
// managers of a deleted podcast rebuild when they are watched again.
class PodcastFeedManagerDrops {
public:
    using Drop = std::function<void(Ref& ref, const QString& feedUrl)>;

    void add(Drop drop) { drops_.push_back(std::move(drop)); }
    void dropAll(Ref& ref, const QString& feedUrl) const {
        for (const Drop& drop : drops_) drop(ref, feedUrl);
    }

private:
    std::vector<Drop> drops_;
};

// The feeds that the last clean-up deleted: none before the first one.
class PodcastCleanManager : public AsyncManager<std::optional<QStringList>> {
public:
    // Deletes the data of every unsubscribed podcast, and with `reclaimDiskSpace` compacts the
    // database file afterwards. Answers the deleted feeds; none on failure, which goes into
    // the state.
    QCoro::Task<QStringList> clean(bool reclaimDiskSpace);

protected:
    QCoro::Task<std::optional<QStringList>> build(Ref& ref) override;

private:
    std::shared_ptr<PodcastService> service();

    std::shared_ptr<PodcastService> service_;
};

inline const Provider<PodcastCleanManager> podcastCleanManagerProvider{
    "podcastCleanManagerProvider"};
