/*
 * Passes the export on to the custom content service and returns its result: the path written, or
 * none without a folder.
 */
#include "custom_content/service/custom_content_playlist_export.h"

#include "custom_content/service/custom_content_service.h"

QCoro::Task<std::optional<QString>> CustomContentPlaylistExport::exportPlaylistToM3u(
    QList<Audio> audios, QString id) {
    auto service = service_.get();
    auto exporting = service->exportPlaylistToM3u(std::move(audios), std::move(id));
    co_return co_await std::move(exporting);
}
