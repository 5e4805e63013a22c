#pragma once

#include "player/data/duration.h"

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

// The listening progress drawn over an episode's play button: the live position for the
// current episode, else the stored one. Its own rectangle repaints on a position change, not
// the row.
class PodcastTileProgress {
public:
    static constexpr double strokeWidth = 3;

    // Whole seconds of the position over whole seconds of the duration. Without a duration one
    // second stands in; a position past the duration shows an empty ring.
    static double value(std::optional<Duration> position, std::optional<Duration> duration);
    // The primary colour, strong for the current episode.
    static QColor color(const QColor& primary, bool isCurrent);
    static void paint(QPainter* painter, const QRectF& rect, double value, const QColor& color);
};
