#include "local_audio/view/artist_image.h"

#include "common/view/theme/theme_controller.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "local_audio/view/round_covers.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

ArtistImage::ArtistImage(StateScope& scope, QString artist, double dimension, QWidget* parent)
    : QWidget(parent), artist_(std::move(artist)), source_(new LibraryCellSource(scope, this)) {
    setObjectName(u"artistImage"_s);
    const int side = std::isfinite(dimension) ? int(std::round(dimension)) : 150;
    setFixedSize(side, side);
    connect(source_, &LibraryCellSource::changed, this, qOverload<>(&QWidget::update));
}

void ArtistImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect circle = rect();
    QPainterPath round;
    round.addEllipse(circle);
    painter.setClipPath(round);
    painter.fillRect(circle, ThemeController::current().cardColor);
    QList<QImage> images;
    const int side = coverDecodeSize(width(), devicePixelRatioF());
    if (auto ids = source_->albumIdsOfArtist(artist_)) images = source_->roundCovers(*ids, side);
    RoundCovers::paint(painter, circle, images);
}
