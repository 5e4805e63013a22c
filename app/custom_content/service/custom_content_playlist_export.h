/*
 * Fulfils the local library's playlist export port with the custom content service, which is
 * fetched when an export is asked for, so callers depend on the port alone.
 */
#pragma once

#include "local_audio/service/playlist_export_port.h"
#include "platform/lazy_service.h"

class CustomContentService;

// The playlist page's M3U export, written by the custom content service.
class CustomContentPlaylistExport : public PlaylistExportPort {
public:
    explicit CustomContentPlaylistExport(LazyService<CustomContentService> service)
        : service_(std::move(service)) {}
    QCoro::Task<std::optional<QString>> exportPlaylistToM3u(QList<Audio> audios,
                                                            QString id) override;

private:
    LazyService<CustomContentService> service_;
};
