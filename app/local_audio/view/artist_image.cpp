/*
 * Paints a round picture in a fixed square from album covers that may arrive late. Each paint asks
 * the cell source for the artist's album ids and then for the picture made of them, and the
 * source's changed signal schedules the next paint.
 */
#include "local_audio/view/artist_image.h"

#include "common/view/theme/theme_controller.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "local_audio/view/round_covers.h"
#include "platform/state/state_scope.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

ArtistImage::ArtistImage(StateScope& scope, QString artist, double dimension, QWidget* parent)
    : QWidget(parent), artist_(std::move(artist)), source_(new LibraryCellSource(scope, this)) {
    setObjectName(u"artistImage"_s);
    // Infinity and NaN have no int value, so they fall back to 150; a finite 149.6 rounds to 150
    // as well.
    const int side = std::isfinite(dimension) ? int(std::round(dimension)) : 150;
    setFixedSize(side, side);
    connect(source_, &LibraryCellSource::changed, this, qOverload<>(&QWidget::update));
}

void ArtistImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int side = coverDecodeSize(width(), ratio);
    const RoundCovers::Style style{ThemeController::current().cardColor};
    std::optional<QImage> picture;
    if (auto ids = source_->albumIdsOfArtist(artist_))
        picture = source_->roundPicture(*ids, side, ratio, style);
    // Without ids or a picture yet, the round is drawn with no covers.
    painter.drawImage(QPoint(0, 0), picture ? *picture : RoundCovers::draw(side, ratio, {}, style));
}
