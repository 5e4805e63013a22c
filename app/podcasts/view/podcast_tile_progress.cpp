/*
 * Turns a position and a duration into a fraction and draws it as a ring. A fraction of 0 draws
 * nothing, so value() answers 0 for input it can't use.
 */
#include "podcasts/view/podcast_tile_progress.h"

#include <QPainter>

#include <chrono>

double PodcastTileProgress::value(std::optional<Duration> position,
                                  std::optional<Duration> duration) {
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    const qint64 d = duration ? duration_cast<seconds>(*duration).count() : 1;
    const qint64 p = position ? duration_cast<seconds>(*position).count() : 0;
    // 90 s of 360 s gives 0.25, which paint() draws as a quarter turn; 400 s of 360 s gives 0.
    if (d < 1 || p > d || p < 0) return 0;
    return double(p) / double(d);
}

QColor PodcastTileProgress::color(const QColor& primary, bool isCurrent) {
    QColor c = primary;
    c.setAlphaF(isCurrent ? 0.9f : 0.4f);
    return c;
}

void PodcastTileProgress::paint(QPainter* painter, const QRectF& rect, double value,
                                const QColor& color) {
    if (value <= 0) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half its width would fall outside `rect` without this.
    const double inset = strokeWidth / 2;
    const QRectF arc = rect.adjusted(inset, inset, -inset, -inset);
    // Clockwise from the top.
    painter->drawArc(arc, 90 * 16, -int(std::min(1.0, value) * 360 * 16));
    painter->restore();
}
