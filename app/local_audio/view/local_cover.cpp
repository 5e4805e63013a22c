/*
 * Shows one album cover and cross-fades between what it showed and what it shows next. The watched
 * provider's state reaches onState(), which settles loading, error and missing bytes at once and
 * sends real bytes through an asynchronous decode. Both routes end in setContent(), which
 * snapshots the old look, swaps content_ and image_ and starts the fade. paintEvent() then blends
 * the snapshot with the live layer.
 */
#include "local_audio/view/local_cover.h"

#include "local_audio/view/cover_decoder.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

LocalCover::LocalCover(StateScope& scope, qint64 albumId, FallbackPainter fallback,
                       double dimension, bool fill, double cornerRadius, QWidget* parent)
    : QWidget(parent),
      albumId_(albumId),
      fallback_(std::move(fallback)),
      dimension_(dimension),
      fill_(fill),
      radius_(cornerRadius) {
    // An infinite dimension sets no fixed size and leaves the side to the layout, with sizeHint()
    // offering 150. A finite one is rounded, so 99.5 gives a 100 by 100 widget.
    setObjectName(u"localCover"_s);
    if (std::isfinite(dimension_))
        setFixedSize(int(std::round(dimension_)), int(std::round(dimension_)));
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(200);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(fade_, &QVariantAnimation::finished, this, [this] { previous_ = {}; });
    cover_ = scope.watch(localCoverManagerProvider(albumId_), [this] { onState(); });
    // onState() reads cover_, so the watch has to be assigned first. A provider that is still
    // loading changes nothing here, because content_ already starts as loading with a null image.
    onState();
}

LocalCover::~LocalCover() = default;

int LocalCover::decodeSize() const {
    return coverDecodeSize(dimension_, devicePixelRatioF());
}

QSize LocalCover::sizeHint() const {
    const int side = std::isfinite(dimension_) ? int(std::round(dimension_)) : 150;
    return {side, side};
}

void LocalCover::onState() {
    const auto& state = cover_.state();
    if (state.isLoading()) {
        setContent(Content::loading, {});
        return;
    }
    if (state.hasError()) {
        setContent(Content::error, {});
        return;
    }
    const auto& bytes = state.requireValue();
    if (!bytes || bytes->isEmpty()) {
        setContent(Content::fallback, {});
        return;
    }
    const std::uint64_t run = ++decodeRun_;
    QPointer<LocalCover> self(this);
    // The lambda takes everything as parameters because these are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension.
    detachLogged(
        [](QPointer<LocalCover> self, std::uint64_t run, QByteArray data,
           int side) -> QCoro::Task<void> {
            QImage image = co_await CoverDecoder::decode(std::move(data), side);
            // The widget may be deleted during the decode, and a newer decode may have begun: if
            // run 2 started meanwhile, the result of run 1 is dropped.
            if (!self || run != self->decodeRun_) co_return;
            // Decided before the move: argument order is unspecified.
            const Content content = image.isNull() ? Content::error : Content::image;
            self->setContent(content, std::move(image));
        }(self, run, *bytes, decodeSize()),
        u"LocalCover"_s);
}

void LocalCover::setContent(Content content, QImage image) {
    // Null images share the cache key 0, so repeating loading or fallback neither restarts the
    // fade nor emits the signal.
    if (content == content_ && image.cacheKey() == image_.cacheKey()) return;
    // The snapshot must be taken before the members change, since renderLayer() paints the current
    // ones.
    if (isVisible()) previous_ = renderLayer();
    content_ = content;
    image_ = std::move(image);
    if (!previous_.isNull()) {
        // start() does nothing on a running animation, so it is stopped first to begin again at 0.
        fade_->stop();
        fade_->start();
    }
    update();
    Q_EMIT contentChanged(content_);
}

QPixmap LocalCover::renderLayer() const {
    const qreal ratio = devicePixelRatioF();
    QPixmap layer(size() * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    paintLayer(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    return layer;
}

void LocalCover::paintLayer(QPainter& painter, const QRectF& box) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius_ > 0) {
        QPainterPath clip;
        // The clip stays on the painter after the return, so a caller must draw this layer last.
        clip.addRoundedRect(box, radius_, radius_);
        painter.setClipPath(clip);
    }
    if (content_ != Content::image || image_.isNull()) {
        if (fallback_) fallback_(painter, box);
        return;
    }
    // Without fill_, a 200 by 100 image in a 100 by 100 box keeps its size and starts at x = -50,
    // which cuts 50 from each side.
    const QSizeF drawn =
        fill_ ? box.size()
              : QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawImage(target, image_);
    painter.restore();
}

void LocalCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    const double t =
        fade_->state() == QAbstractAnimation::Running ? fade_->currentValue().toDouble() : 1.0;
    if (!previous_.isNull() && t < 1.0) {
        // At t = 0.25 the old picture is drawn at 0.75 and the new layer over it at 0.25.
        painter.setOpacity(1.0 - t);
        painter.drawPixmap(box.topLeft(), previous_);
        painter.setOpacity(t);
    }
    paintLayer(painter, box);
}
