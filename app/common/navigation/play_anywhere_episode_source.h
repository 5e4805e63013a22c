#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The podcast feature's episode lookup for play-anywhere, registered in the ServiceRegistry
// by that feature: the episodes of the feed, stored ones preferred.
class PlayAnywhereEpisodeSource {
public:
    virtual ~PlayAnywhereEpisodeSource() = default;
    virtual QCoro::Task<QList<Audio>> findEpisodes(QString feedUrl) = 0;
};
