/*
 * Lets the player ask for covers through its own CoverSource interface while the library's cover
 * service does the work.
 */
#pragma once

#include "player/service/cover_source.h"

#include <memory>

class LocalCoverService;

// The player's covers from the library's cover service.
class LocalCoverSource : public CoverSource {
public:
    explicit LocalCoverSource(std::shared_ptr<LocalCoverService> covers);
    QCoro::Task<std::optional<QByteArray>> getCover(qint64 albumId) override;
    QCoro::Task<std::optional<QUrl>> createMediaControlsArtUri(Audio audio) override;

private:
    // Shared, so the service lives at least as long as this source.
    std::shared_ptr<LocalCoverService> covers_;
};
