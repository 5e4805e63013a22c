/*
 * Gets an album's cover bytes from the cover manager, decodes them on a pool thread and paints the
 * result. The listener passes the bytes to decode(), which stores the finished image, hides the
 * fall-back and asks for a repaint. Until then paintEvent() draws nothing and the fall-back stays
 * visible.
 */
#include "local_audio/view/player_local_cover.h"

#include "local_audio/manager/local_cover_manager.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

PlayerLocalCover::PlayerLocalCover(StateScope& scope, qint64 albumId, int size, QWidget* fallBack,
                                   QWidget* parent)
    : QWidget(parent), size_(size), fallBack_(fallBack) {
    setFixedSize(size, size);
    if (fallBack_) {
        // As a child it is deleted with this widget and drawn on top of it, so it has to be hidden
        // before the picture can be seen.
        fallBack_->setParent(this);
        fallBack_->setGeometry(rect());
    }
    watch_ = scope.listen(
        localCoverManagerProvider(albumId),
        [this](const AsyncValue<std::optional<QByteArray>>*,
               const AsyncValue<std::optional<QByteArray>>& state) {
            const std::optional<QByteArray>* bytes = state.valueOrNull();
            // The pointer is null without a value, the optional is empty without a cover; in both
            // cases what is shown stays.
            if (bytes && *bytes) decode(**bytes);
        },
        true);
}

void PlayerLocalCover::decode(QByteArray bytes) {
    // Device pixels: a size of 50 at a ratio of 1.5 decodes to 75.
    const int pixels = int(size_ * devicePixelRatioF());
    // The coroutine captures nothing, because the closure is gone once decode() returns; its
    // parameters live on in the coroutine frame.
    auto run = [](QPointer<PlayerLocalCover> self, QByteArray bytes,
                  int pixels) -> QCoro::Task<void> {
        // Named before the co_await: g++ 12 destroys a lambda written inside one twice, and
        // the captured bytes share their buffer with the cached cover.
        auto job = [bytes, pixels] {
            QImage decoded = QImage::fromData(bytes);
            if (decoded.isNull()) return decoded;
            return decoded.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding,
                                  Qt::SmoothTransformation);
        };
        auto decoding = QtConcurrent::run(job);
        const QImage image = co_await decoding;
        // The widget may have been destroyed during the decoding, and unreadable bytes give a null
        // image, which keeps the fall-back.
        if (!self || image.isNull()) co_return;
        self->image_ = image;
        if (self->fallBack_) self->fallBack_->hide();
        self->update();
    };
    detachLogged(run(QPointer(this), std::move(bytes), pixels), u"PlayerLocalCover"_s);
}

void PlayerLocalCover::resizeEvent(QResizeEvent*) {
    if (fallBack_) fallBack_->setGeometry(rect());
}

void PlayerLocalCover::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Cover fit: the middle of the picture fills the square.
    const qreal scale =
        std::max(width() / qreal(image_.width()), height() / qreal(image_.height()));
    // A 200 by 100 picture in a 100 square has scale 1, so 100 by 100 of it is visible, starting
    // at x = 50.
    const QSizeF visible(width() / scale, height() / scale);
    const QRectF from((image_.width() - visible.width()) / 2,
                      (image_.height() - visible.height()) / 2, visible.width(), visible.height());
    p.drawImage(QRectF(rect()), image_, from);
}
