/*
 * Draws a station's square picture in two layers: the widget paints the rounded card and, without
 * an image, the star, while a network image is a child widget on top. The watch on the stored
 * address drives refresh, which creates or drops that child; paintEvent then looks at image_ to
 * decide whether the star is needed. The same static star painting serves the image's own
 * placeholder and error widgets, so all three look alike.
 */
#include "radio/view/station_page_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The fall-back as a widget, for the network image's placeholder and error image.
class StationIconFallBack : public QWidget {
public:
    StationIconFallBack(QString uuid, bool selected)
        : uuid_(std::move(uuid)), selected_(selected) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        StationPageIcon::paintFallBack(painter, rect(), uuid_, selected_, devicePixelRatioF());
    }

private:
    QString uuid_;
    bool selected_;
};

}  // namespace

StationPageIcon::StationPageIcon(StateScope& scope, QString uuid, bool selected, int size,
                                 QWidget* parent)
    : QWidget(parent),
      services_(scope.services()),
      uuid_(std::move(uuid)),
      selected_(selected),
      size_(size) {
    setObjectName(u"stationPageIcon"_s);
    setFixedSize(size, size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout must exist before the first refresh, which adds the image to it.
    urlWatch_ = scope.watch(stationImageManagerProvider(uuid_), [this] { refresh(); });
    refresh();
}

std::optional<QString> StationPageIcon::imageUrl() const {
    const auto* value = urlWatch_.state().valueOrNull();
    // An error is ruled out along with a missing or empty address, so callers need to test just
    // one optional.
    if (urlWatch_.state().hasError() || !value || !*value || (*value)->isEmpty())
        return std::nullopt;
    return **value;
}

void StationPageIcon::refresh() {
    const std::optional<QString> url = imageUrl();
    // Nothing is done when the address is the same and an image exists exactly if there is an
    // address. On the first call without one, both sides are empty and paintEvent alone draws the
    // star.
    if (url == shownUrl_ && (url.has_value() == (image_ != nullptr))) return;
    shownUrl_ = url;
    if (image_) image_->deleteLater();
    // The pointer is cleared by hand because the old image lives on until the event loop deletes
    // it, and paintEvent would skip the star until then.
    image_ = nullptr;
    if (url) {
        SafeNetworkImage::Params params;
        params.url = *url;
        params.fit = BoxFit::fitHeight;
        params.height = size_;
        params.width = size_;
        // The cached picture gets twice the side, 80 by 80 for a side of 40, which leaves enough
        // pixels for a screen scaled by two.
        params.memCacheHeight = size_ * 2;
        params.memCacheWidth = size_ * 2;
        params.placeholder = new StationIconFallBack(uuid_, selected_);
        params.fallBackIcon = new StationIconFallBack(uuid_, selected_);
        image_ = new SafeNetworkImage(services_, std::move(params), this);
        layout()->addWidget(image_);
    }
    update();
}

void StationPageIcon::paintFallBack(QPainter& painter, const QRectF& box, const QString& uuid,
                                    bool selected, qreal dpr) {
    // The painter belongs to the caller, so its settings are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(box, cornerRadius, cornerRadius);
    const QColor base = getAlphabetColor(uuid.isEmpty() ? u"a"_s : uuid);
    painter.fillPath(round, base);
    // Half the shorter side, at least 1: a box of 60 by 40 gives a star of 20, placed from (20,
    // 10) to (40, 30).
    const int side = qMax(1, int(qMin(box.width(), box.height()) / 2));
    const QRectF icon(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side);
    painter.drawPixmap(icon.toRect(), Iconz::pixmap(selected ? Iconz::starFilled() : Iconz::star(),
                                                    side, ColorX::contrastColor(base), dpr));
    painter.restore();
}

void StationPageIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(rect(), cornerRadius, cornerRadius);
    painter.fillPath(round, ThemeController::current().cardColor);
    if (!image_) paintFallBack(painter, rect(), uuid_, selected_, devicePixelRatioF());
}
