/*
 * Lists the streaming services, names them and draws their icons with QPainter, so no image files
 * are needed. The icon function sets up a transparent pixmap, a box and a pen, then each case
 * draws into that box, partly through the two helpers for the smile and the note. All measures are
 * fractions of the box, so the drawings scale with the requested size. The helpers change the
 * painter's pen and brush and do not restore them.
 */
#include "common/view/stream_provider/stream_provider.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

const QList<StreamProvider>& streamProviders() {
    // The row creates its buttons in this order. A new enum value appears there only once it is
    // added here, and it also needs a case in the label and icon switches.
    static const QList<StreamProvider> all{StreamProvider::youTubeMusic, StreamProvider::spotify,
                                           StreamProvider::appleMusic, StreamProvider::amazonMusic,
                                           StreamProvider::amazon};
    return all;
}

QString streamProviderLabel(StreamProvider provider) {
    switch (provider) {
        case StreamProvider::youTubeMusic:
            return u"YouTube Music"_s;
        case StreamProvider::spotify:
            return u"Spotify"_s;
        case StreamProvider::appleMusic:
            return u"Apple Music"_s;
        case StreamProvider::amazonMusic:
            return u"Amazon Music"_s;
        case StreamProvider::amazon:
            return u"Amazon"_s;
    }
    // Reached only by a value outside the enum; the switch has no default.
    return {};
}

namespace {

// The smile under both Amazon marks.
void drawSmile(QPainter& p, const QRectF& box, qreal pen) {
    // One quadratic curve with its control point on the box's bottom edge. The ends lie at 78% and
    // 74% of the height, so halfway along the curve reaches 0.25 × 78 + 0.5 × 100 + 0.25 × 74 =
    // 88%.
    QPainterPath smile;
    smile.moveTo(box.left() + box.width() * 0.12, box.top() + box.height() * 0.78);
    smile.quadTo(box.center().x(), box.top() + box.height() * 1.0, box.right() - box.width() * 0.1,
                 box.top() + box.height() * 0.74);
    // The colour is taken from the painter's current pen, so the caller must have set a coloured
    // pen; after Qt::NoPen or another colour the smile would not match the mark.
    p.setPen(QPen(p.pen().color(), pen, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    // The arrow head at the smile's end.
    const QPointF tip(box.right() - box.width() * 0.1, box.top() + box.height() * 0.74);
    p.drawLine(tip, tip + QPointF(-box.width() * 0.14, -box.height() * 0.02));
    p.drawLine(tip, tip + QPointF(-box.width() * 0.02, box.height() * 0.12));
}

void drawNote(QPainter& p, const QRectF& box, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Both heads and stems derive from r. In a box 10 wide, r is 1.5, each head is 1.725 by 1.5 in
    // half-axes, and the stems stand at x 4.5 and 9.5.
    const qreal r = box.width() * 0.15;
    p.drawEllipse(QPointF(box.left() + box.width() * 0.3, box.bottom() - r * 1.1), r * 1.15, r);
    p.drawEllipse(QPointF(box.right() - box.width() * 0.2, box.bottom() - r * 1.6), r * 1.15, r);
    p.setPen(QPen(color, box.width() * 0.09));
    // The stems are one r right of the head centres, just inside the 1.15 r half-width, so stem
    // and head overlap without a gap.
    const qreal x1 = box.left() + box.width() * 0.3 + r, x2 = box.right() - box.width() * 0.2 + r;
    p.drawLine(QPointF(x1, box.bottom() - r * 1.1), QPointF(x1, box.top() + box.height() * 0.2));
    p.drawLine(QPointF(x2, box.bottom() - r * 1.6), QPointF(x2, box.top() + box.height() * 0.1));
    // Flat caps end the thick beam at the stems' centre lines; QPen's default square cap would let
    // it stick out past them.
    p.setPen(QPen(color, box.width() * 0.14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x1, box.top() + box.height() * 0.2),
               QPointF(x2, box.top() + box.height() * 0.1));
}

}  // namespace

QPixmap streamProviderIcon(StreamProvider provider, const QColor& color, int size,
                           qreal devicePixelRatio) {
    // The pixmap is allocated in device pixels, but once its ratio is set the painter works in
    // logical units: size 20 at ratio 2 gives 40 × 40 pixels, still drawn as 20 × 20.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap has undefined content, so it must be filled before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Raised 2 above the bottom of the button.
    const QRectF box(size * 0.1, size * 0.1 - 2, size * 0.8, size * 0.8);
    // Size 20 gives a pen of about 1.67; below a size of 14.4 the minimum of 1.2 keeps the lines
    // visible.
    const qreal pen = qMax<qreal>(1.2, size / 12.0);
    p.setPen(QPen(color, pen));
    p.setBrush(Qt::NoBrush);
    switch (provider) {
        case StreamProvider::youTubeMusic: {
            p.drawEllipse(box);
            QPainterPath play;
            const QPointF c = box.center();
            const qreal s = box.width() * 0.22;
            play.moveTo(c.x() - s * 0.7, c.y() - s);
            play.lineTo(c.x() + s, c.y());
            play.lineTo(c.x() - s * 0.7, c.y() + s);
            play.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPath(play);
            break;
        }
        case StreamProvider::spotify: {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(box);
            // Three arcs cut out of the disc.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // Each arc is narrower, lower and thinner than the one before. For size 20 the box is
            // 16 wide with its top at 0, so the widths are 9.92, 8.32 and 6.72 and the tops 5.12,
            // 7.84 and 10.56.
            for (int i = 0; i < 3; ++i) {
                const qreal w = box.width() * (0.62 - i * 0.1);
                const qreal y = box.top() + box.height() * (0.32 + i * 0.17);
                QRectF arc(box.center().x() - w / 2, y, w, box.height() * 0.5);
                p.setPen(QPen(Qt::black, pen * (1.2 - i * 0.2), Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                // Qt counts arc angles in sixteenths of a degree, anticlockwise from three
                // o'clock: this runs from 30° to 150°, over the top of the ellipse.
                p.drawArc(arc, 30 * 16, 120 * 16);
            }
            break;
        }
        case StreamProvider::appleMusic:
            drawNote(p,
                     box.adjusted(box.width() * 0.1, box.height() * 0.1, -box.width() * 0.1,
                                  -box.height() * 0.05),
                     color);
            break;
        case StreamProvider::amazonMusic: {
            drawNote(p,
                     QRectF(box.left() + box.width() * 0.2, box.top(), box.width() * 0.6,
                            box.height() * 0.62),
                     color);
            // drawNote leaves its own wide beam pen behind, so the normal pen is set again before
            // the smile.
            p.setPen(QPen(color, pen));
            drawSmile(p, box, pen);
            break;
        }
        case StreamProvider::amazon: {
            QFont font = p.font();
            font.setPixelSize(int(box.height() * 0.8));
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(box.left(), box.top() - box.height() * 0.12, box.width(),
                              box.height() * 0.8),
                       Qt::AlignCenter, u"a"_s);
            drawSmile(p, box, pen);
            break;
        }
    }
    return pixmap;
}
