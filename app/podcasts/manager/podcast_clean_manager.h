#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/provider.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PodcastService;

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
