#include "common/view/images/tile_image_loader.h"

#include "common/service/image_cache.h"
#include "common/view/images/safe_network_image.h"
#include "platform/service_registry.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> await(Future<QImage> future, QPointer<TileImageLoader> self, QString key,
                        QString url, QSet<QString>* pending, QSet<QString>* failed) {
    bool ok = true;
    try {
        (void)co_await future;
    } catch (...) {
        ok = false;
        if (!url.isEmpty()) SafeNetworkImage::logFailure(url, std::current_exception());
    }
    if (!self) co_return;
    pending->remove(key);
    if (!ok) failed->insert(key);
    Q_EMIT self->imageReady(key);
}

}  // namespace

TileImageLoader::TileImageLoader(ServiceRegistry& services, QObject* parent)
    : QObject(parent), services_(services) {}

bool TileImageLoader::hasPicture(const Audio& audio) {
    if (audio.canHaveLocalCover()) return true;
    return audio.imageUrl() && !SafeNetworkImage::refusedAtOnce(*audio.imageUrl());
}

QString TileImageLoader::keyFor(const Audio& audio) {
    if (audio.canHaveLocalCover()) return u"cover:"_s + QString::number(*audio.albumDbId());
    return audio.imageUrl().value_or(QString());
}

bool TileImageLoader::hasFailed(const Audio& audio, int pixelSide) const {
    return failed_.contains(keyFor(audio) + u'@' + QString::number(pixelSide));
}

std::optional<QImage> TileImageLoader::imageFor(const Audio& audio, int pixelSide) {
    if (!hasPicture(audio)) return std::nullopt;
    const QString key = keyFor(audio) + u'@' + QString::number(pixelSide);
    if (failed_.contains(key)) return std::nullopt;
    // Without the image service (a test that does not need one) tiles show their fall-back.
    if (!services_.isRegistered<ImageCache>()) return std::nullopt;
    const std::shared_ptr<ImageCache> images = services_.get<ImageCache>();
    ImageCache& cache = *images;
    const ImagePixelSize size{pixelSide, pixelSide};
    const bool local = audio.canHaveLocalCover();
    auto ready = local ? cache.cachedLocalCover(*audio.albumDbId(), size)
                       : cache.cached(*audio.imageUrl(), size);
    if (ready) return ready;
    if (pending_.contains(key)) return std::nullopt;
    pending_.insert(key);
    Future<QImage> future = local ? cache.loadLocalCover(*audio.albumDbId(), size)
                                  : cache.load(*audio.imageUrl(), size);
    await(future, QPointer<TileImageLoader>(this), key, local ? QString() : *audio.imageUrl(),
          &pending_, &failed_);
    return std::nullopt;
}
