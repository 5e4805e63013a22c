#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ServiceRegistry;

// What the playlist page needs of the custom content feature: writing one playlist as an M3U
// file (the file dialog included). The shell registers the implementation in the service
// registry.
class PlaylistExportPort {
public:
    virtual ~PlaylistExportPort() = default;
    // The path of the file written; none when the folder dialog was cancelled.
    virtual QCoro::Task<std::optional<QString>> exportPlaylistToM3u(QList<Audio> audios,
                                                                    QString id) = 0;

    // The implementation registered in `services`, or null.
    static std::shared_ptr<PlaylistExportPort> find(ServiceRegistry& services);
};
