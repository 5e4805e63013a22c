/*
 * Paints a podcast cell in layers: backing, artwork or icon, hover shade, play button and caption.
 * The static rectangles give the geometry, all derived from the cell after its side spacing is
 * removed. Content comes from PodcastSearchResultModel, and painting is also what makes that model
 * start loading artwork.
 */
#include "search/view/podcast_card.h"

#include "common/util/color/color_scheme.h"
#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "search/view/podcast_search_result_model.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

// Expects the cell already narrowed by the spacing, as paint does. A full cell of 190 becomes 180
// wide, which puts the picture 15 from its left edge.
QRect PodcastCard::imageRect(const QRect& cell) {
    return QRect(cell.left() + (cell.width() - imageSize) / 2, cell.top() + 5, imageSize,
                 imageSize);
}

// QRect::right() is the last pixel inside, so in a picture 150 wide the button covers pixels 104
// to 143 and leaves 6 free at the right. The same holds at the bottom.
QRect PodcastCard::playRect(const QRect& cell) {
    const QRect image = imageRect(cell);
    return QRect(image.right() - 45, image.bottom() - 45, 40, 40);
}

QSize PodcastCard::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(maxCellWidth, cellHeight);
}

void PodcastCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    // The cast drops const because artwork() may start a load and record it. An index from another
    // model, such as a proxy, gives null and paints nothing.
    auto* model = const_cast<PodcastSearchResultModel*>(
        qobject_cast<const PodcastSearchResultModel*>(index.model()));
    if (!model) return;
    const ColorScheme& colors = BuildContextX::colorScheme();
    const QRect cell = option.rect.adjusted(spacing / 2, 0, -spacing / 2, 0);
    const QRect image = imageRect(cell);
    const bool hovered = option.state & QStyle::State_MouseOver;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(image, 12, 12);
    // The backing is filled first, so it shows while artwork is missing and through transparent
    // parts of a picture.
    painter->fillPath(clip, colors.surfaceVariant);
    if (const QImage* art = model->artwork(index.row())) {
        painter->setClipPath(clip);
        // The picture is scaled to cover the square and its middle is cut out: 600 by 400 becomes
        // 225 by 150, and the source starts at x = 37.
        const QImage scaled =
            art->scaled(image.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter->drawImage(
            image, scaled,
            QRect((scaled.width() - image.width()) / 2, (scaled.height() - image.height()) / 2,
                  image.width(), image.height()));
        // Clipping ends here, or the caption below the picture would be cut away.
        painter->setClipping(false);
    } else if (!model->isPlaceholder()) {
        const QRect icon(image.center().x() - 52, image.center().y() - 52, 105, 105);
        Iconz::icon(Iconz::podcast(), colors.onSurfaceVariant, 105).paint(painter, icon);
    }
    if (hovered) painter->fillPath(clip, QColor(0, 0, 0, 30));
    if (!model->isPlaceholder()) {
        const PodcastItem& item = model->item(index.row());
        if (hovered && item.feedUrl && !item.feedUrl->isEmpty()) {
            const QRect play = playRect(cell);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colors.primary);
            painter->drawEllipse(play);
            Iconz::icon(Iconz::playFilled(), colors.onPrimary, 20)
                .paint(painter, play.adjusted(10, 10, -10, -10));
        }
        painter->setPen(colors.onSurface);
        // Starts 6 below the picture and is 208 - 150 - 12 = 46 high.
        const QRect caption(cell.left() + 5, image.bottom() + 6, cell.width() - 10,
                            cellHeight - image.height() - 12);
        const QFontMetrics fm(option.font);
        QString text = PodcastSearchResultModel::caption(item);
        // Two lines at most, the second cut with an ellipsis.
        QTextLayout layout(text, option.font);
        layout.beginLayout();
        QStringList lines;
        for (int n = 0; n < 2; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // The width must be set before the line's start and length are read, because it
            // decides where the text breaks.
            line.setLineWidth(caption.width());
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
            // If text remains after the second line, everything from that line's start is elided
            // to the width, so the ellipsis stands for all that is left.
            if (n == 1 && line.textStart() + line.textLength() < text.size())
                lines.last() =
                    fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, caption.width());
        }
        layout.endLayout();
        painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
    }
    painter->restore();
}
