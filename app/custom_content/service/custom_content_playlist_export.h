#pragma once

#include "local_audio/service/playlist_export_port.h"

// The playlist page's M3U export, written by the custom content service of the registry.
class CustomContentPlaylistExport : public PlaylistExportPort {
public:
    QCoro::Task<std::optional<QString>> exportPlaylistToM3u(QList<Audio> audios,
                                                            QString id) override;
};
