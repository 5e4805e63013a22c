/*
 * Shows a podcast's picture as a fixed square and opens a larger copy of it on a left click. The
 * constructor decides once between the bare glyph and a network image, and the click handler
 * repeats that choice with a newly built view. Both go through the same static builder, which
 * wraps the image in a box that masks its corners.
 */
#include "podcasts/view/podcast_page_image.h"

#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/safe_network_image.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* podcastGlyph(int size) {
    auto* glyph = new QLabel;
    glyph->setAlignment(Qt::AlignCenter);
    QColor hint = BuildContextX::colorScheme().onSurface;
    hint.setAlphaF(0.6f);
    glyph->setPixmap(Iconz::pixmap(Iconz::podcast(), size, hint, glyph->devicePixelRatioF()));
    return glyph;
}

// Clips a child to rounded corners.
class PodcastRoundedBox : public QWidget {
public:
    PodcastRoundedBox(QWidget* child, double radius, int side) : radius_(radius) {
        setFixedSize(side, side);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_, radius_);
        // A mask is used because it cuts child widgets too, which a clip in this widget's own
        // painting would not. It is set on resize, when the final rectangle is known.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    double radius_;
};

}  // namespace

QWidget* PodcastPageImage::picture(ServiceRegistry& services, const QString& url, bool fallBack,
                                   double radius, int side) {
    SafeNetworkImage::Params params;
    params.url = url;
    params.fit = BoxFit::fitHeight;
    params.height = side;
    params.width = side;
    // Without `fallBack` both slots get an empty widget, so loading and failure leave a blank
    // square. Each slot gets a widget of its own, never a shared one. The result has no parent:
    // the caller has to place it.
    params.fallBackIcon = fallBack ? podcastGlyph(80) : new QWidget;
    params.placeholder = fallBack ? podcastGlyph(80) : new QWidget;
    return new PodcastRoundedBox(new SafeNetworkImage(services, std::move(params)), radius, side);
}

PodcastPageImage::PodcastPageImage(StateScope& scope, std::optional<QString> imageUrl,
                                   bool fallBack, QWidget* parent)
    : QWidget(parent), services_(scope.services()), url_(std::move(imageUrl)), fallBack_(fallBack) {
    setObjectName(u"podcastPageImage"_s);
    setFixedSize(size, size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A missing and an empty address count the same. The later `*url_` relies on this flag: when
    // it is false, url_ holds a value.
    glyphOnly_ = !url_ || url_->isEmpty();
    layout->addWidget(glyphOnly_ ? podcastGlyph(80)
                                 : picture(services_, *url_, fallBack_, 10, size));
    setCursor(Qt::PointingHandCursor);
}

void PodcastPageImage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release outside the picture cancels the tap: with a side of 200 the valid positions run
    // from 0 to 199, so x = 210 does nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    QWidget* view = glyphOnly_ ? static_cast<QWidget*>(podcastGlyph(80))
                               : picture(services_, *url_, fallBack_, 12, 400);
    // The task is passed as a parameter, not captured: parameters are kept in the coroutine's
    // frame, while captures would die with the temporary lambda. The dialog's result is awaited
    // and dropped.
    detachLogged(
        [](QCoro::Task<std::optional<std::any>> shown) -> QCoro::Task<void> {
            co_await std::move(shown);
        }(BuildContextX::dialog(this, view)),
        u"PodcastPageImage"_s);
}
