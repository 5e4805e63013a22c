/*
 * Answers the player's two cover requests by forwarding each to the shared cover service and
 * awaiting its task; an empty answer is passed on as it comes.
 */
#include "app/local_cover_source.h"

#include "local_audio/service/local_cover_service.h"

LocalCoverSource::LocalCoverSource(std::shared_ptr<LocalCoverService> covers) : covers_(std::move(covers)) {}

QCoro::Task<std::optional<QByteArray>> LocalCoverSource::getCover(qint64 albumId) {
    auto loading = covers_->getCover(albumId);
    co_return co_await std::move(loading);
}

QCoro::Task<std::optional<QUrl>> LocalCoverSource::createMediaControlsArtUri(Audio audio) {
    auto creating = covers_->createMediaControlsArtUri(std::move(audio));
    co_return co_await std::move(creating);
}
