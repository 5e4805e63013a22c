/*
 * Hands both cover requests to the shared LocalCoverService and returns its task as it is, so the
 * lookup, storing and file work stay there.
 */
#include "local_audio/service/local_cover_source.h"

#include "local_audio/service/local_cover_service.h"

LocalCoverSource::LocalCoverSource(std::shared_ptr<LocalCoverService> covers)
    : covers_(std::move(covers)) {}

QCoro::Task<std::optional<QByteArray>> LocalCoverSource::getCover(qint64 albumId) {
    return covers_->getCover(albumId);
}

QCoro::Task<std::optional<QUrl>> LocalCoverSource::createMediaControlsArtUri(Audio audio) {
    return covers_->createMediaControlsArtUri(std::move(audio));
}
