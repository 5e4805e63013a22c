#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class ServiceRegistry;

// Saves the queue's titles as a new playlist of the library, which the player cannot reach
// itself; the application registers the library's side.
class QueuePlaylistPort {
public:
    virtual ~QueuePlaylistPort() = default;
    virtual QCoro::Task<void> createPlaylist(QString name, QList<Audio> audios) = 0;

    // The port registered in `services`, else null (the button then does nothing).
    static std::shared_ptr<QueuePlaylistPort> find(ServiceRegistry& services);
};
