/*
 * Computes the texts and the geometry of an episode row without painting anything. layout()
 * derives the open part from rowHeight(), so the rectangles and the height of the row stay in step
 * while the tile animates. Positions are worked out left to right first and mirrored at the end.
 */
#include "podcasts/view/podcast_audio_tile.h"

#include "extensions/duration_x.h"
#include "extensions/int_x.h"
#include "l10n/app_localizations.h"

#include <QStyle>

#include <chrono>

using namespace Qt::StringLiterals;

// Titles are plain text once the feed is read: decoding them again would drop "<live>".
QString PodcastAudioTile::title() const {
    return episode.title().value_or(QString());
}

QString PodcastAudioTile::infoLine() const {
    const auto& l10n = AppLocalizations::of();
    QString duration = l10n.unknown();
    if (const auto& ms = episode.durationMs())
        duration = DurationX::formattedTime(std::chrono::milliseconds(qint64(*ms)));
    const QString durationPart = l10n.duration() + u": "_s + duration;
    // A feed may give no date: the line then starts with the duration, not with ", ".
    const QString date = IntX::unixTimeToDateString(episode.publicationDate());
    return date.isEmpty() ? durationPart : date + u", "_s + durationPart;
}

int PodcastAudioTile::rowHeight(double expansion) {
    // Values outside 0 to 1 are clamped, and the 0.5 rounds to the nearest pixel: 0 gives 70, 0.5
    // gives 60 + 73 + 10 = 143, 1 gives 60 + 146 + 10 = 216.
    const double open = std::clamp(expansion, 0.0, 1.0);
    return headerHeight + int(open * (descriptionHeight + actionRowHeight) + 0.5) + spacing;
}

PodcastAudioTile::Areas PodcastAudioTile::layout(const QRect& rowRect, const PodcastAudioTile& tile,
                                                 Qt::LayoutDirection direction) {
    Areas p;
    const int left = rowRect.left() + 15;
    // QRect::right() is the last pixel inside, one less than left + width, hence the + 1 in the
    // sums below.
    const int right = rowRect.right() - 15;
    p.header = QRect(rowRect.left(), rowRect.top(), rowRect.width(), headerHeight - 15);
    const int centreY = p.header.top() + 5 + playButtonSize / 2;
    p.play = QRect(left, centreY - playButtonSize / 2, playButtonSize, playButtonSize);
    int x = p.play.right() + 1 + 10;
    if (tile.showImage) {
        const int s = tile.imageSize();
        p.image = QRect(x, centreY - s / 2, s, s);
        x = p.image.right() + 1 + 10;
    }
    p.arrow = QRect(right - 32 + 1, centreY - 16, 32, 32);
    const int textRight = p.arrow.left() - 10;
    p.title = QRect(x, centreY - 20, std::max(0, textRight - x), 22);
    p.info = QRect(x, centreY + 3, std::max(0, textRight - x), 17);

    const int openHeight = rowHeight(tile.expansion) - headerHeight - spacing;
    // The image size counts even when no image is shown, so the body's left edge does not depend
    // on showImage.
    const int bodyLeft = rowRect.left() + tile.imageSize() + 30;
    const int bodyRight = rowRect.right() - 60;
    const int bodyTop = rowRect.top() + headerHeight;
    p.body = QRect(bodyLeft, bodyTop, std::max(0, bodyRight - bodyLeft + 1), openHeight);
    p.description =
        QRect(bodyLeft + 5, bodyTop, std::max(0, p.body.width() - 10), descriptionHeight);
    int ax = bodyLeft;
    const int ay = bodyTop + descriptionHeight + 5;
    for (QRect* r : {&p.download, &p.share, &p.insert, &p.reset, &p.markDone}) {
        *r = QRect(ax, ay, actionSize, actionSize);
        ax += actionSize + 5;
    }
    // The five buttons take 200 pixels whatever the row's width. In a row 300 wide starting at 0,
    // with imageSize() 38, the body covers 68 to 239 but the last button ends at 267, which the
    // extra 60 takes in.
    p.bodyReach = p.body.adjusted(0, 0, 60, 0);
    if (direction == Qt::RightToLeft) {
        // The header is left out because it spans the whole row and mirrors onto itself. Any other
        // rectangle added to Areas has to be listed here too.
        for (QRect* r : {&p.play, &p.image, &p.title, &p.info, &p.arrow, &p.body, &p.description,
                         &p.download, &p.share, &p.insert, &p.reset, &p.markDone, &p.bodyReach})
            if (!r->isNull()) *r = QStyle::visualRect(direction, rowRect, *r);
    }
    return p;
}

QString PodcastAudioTile::insertToastText(const Audio& episode) {
    if (!episode.title()) return {};
    return episode.podcastTitle().value_or(QString()) + u" - "_s + *episode.title();
}
