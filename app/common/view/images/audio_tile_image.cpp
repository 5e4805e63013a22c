/*
 * Shows an audio's picture once its loader has one and the fall-back until then. The constructor
 * makes the first request, imageReady schedules a repaint, and paintEvent asks the loader again,
 * so the widget keeps no copy of the picture.
 */
#include "common/view/images/audio_tile_image.h"

#include "common/view/images/audio_fall_back_icon.h"
#include "common/view/images/image_painter.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

AudioTileImage::AudioTileImage(ServiceRegistry& services, Audio audio, double size, QWidget* parent)
    : QWidget(parent),
      audio_(std::move(audio)),
      size_(size),
      loader_(new TileImageLoader(services, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(qRound(size), qRound(size));
    // Connected before the first request below, so a picture announced during that request also
    // leads to a repaint.
    connect(loader_, &TileImageLoader::imageReady, this, [this](const QString&) { update(); });
    (void)loader_->imageFor(audio_, pixelSideFor(size_));
}

bool AudioTileImage::showsPicture() const {
    return loader_->imageFor(audio_, pixelSideFor(size_)).has_value();
}

void AudioTileImage::paint(QPainter& painter, const QRectF& box, const Audio& audio,
                           const std::optional<QImage>& picture, const ThemeData& theme,
                           qreal dpr) {
    // The clip is undone by the restore at the end; otherwise it would cut off whatever the caller
    // paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const double radius = box.width() / 6;
    clip.addRoundedRect(box, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    if (picture) {
        ImagePainter::paint(painter, box, *picture, BoxFit::cover);
    } else {
        // The icon scales with the tile: a box 66 wide gets an icon of 40.
        AudioFallBackIcon::paint(painter, box, audio, box.width() / 1.65, std::nullopt, theme, dpr);
    }
    painter.restore();
}

void AudioTileImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), audio_, loader_->imageFor(audio_, pixelSideFor(size_)),
          ThemeController::current(), devicePixelRatioF());
}
