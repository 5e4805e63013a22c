/*
 * Lets code that knows only CoverSource obtain library covers, through a LocalCoverService whose
 * shared ownership keeps it alive as long as this adapter.
 */
#pragma once

#include "common/service/cover_source.h"

#include <memory>

class LocalCoverService;

// The library's cover service as the registry's cover source.
class LocalCoverSource : public CoverSource {
public:
    explicit LocalCoverSource(std::shared_ptr<LocalCoverService> covers);

    QCoro::Task<std::optional<QByteArray>> getCover(qint64 albumId) override;
    QCoro::Task<std::optional<QUrl>> createMediaControlsArtUri(Audio audio) override;

private:
    std::shared_ptr<LocalCoverService> covers_;
};
