#pragma once

#include "common/data/audio.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

#include <qcoro/qcorotask.h>

// Album covers of the library, as the player and the image cache need them; the library
// provides them, so neither includes it.
class CoverSource {
public:
    virtual ~CoverSource() = default;
    // The cover bytes of a library album, or none.
    virtual QCoro::Task<std::optional<QByteArray>> getCover(qint64 albumId) = 0;
    // The picture address handed to the system's media controls, or none.
    virtual QCoro::Task<std::optional<QUrl>> createMediaControlsArtUri(Audio audio) = 0;
};
