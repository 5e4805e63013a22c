/*
 * Lets the user choose a colour from fixed swatches, from a custom set or on a hue ring with a
 * saturation and value square. The grids and the wheel report a pick by signal; the picker turns
 * it into a colour, passes it through setColor(), which holds the current colour and announces a
 * real change, and then refreshes the marks and the row of shades. Switching pages goes through
 * setPickerType(), which fills the new page from the current colour and changes nothing else. Grid
 * picks arrive as indices, so the lists a grid shows and the lists the picker looks them up in
 * must stay in the same order.
 */
#include "common/view/pickers/color_picker.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QConicalGradient>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// `mainIndex` must be a valid index into `shades`. The main colour is thus one of the shades,
// which lets find() locate a swatch by its main colour too.
ColorSwatch colorPickerSwatch(std::initializer_list<QRgb> shades, int mainIndex) {
    ColorSwatch swatch;
    for (QRgb rgb : shades) swatch.shades << QColor::fromRgba(rgb);
    swatch.main = swatch.shades[mainIndex];
    return swatch;
}

// Marks the chosen square: a ring in the colour's contrast colour.
void colorPickerMark(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.setPen(QPen(ColorX::contrastColor(color), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect.center(), rect.width() / 5, rect.height() / 5);
}

// A page of the picker, drawn as a small picture of what the page offers.
class ColorPickerTypeButton : public QAbstractButton {
public:
    ColorPickerTypeButton(ColorPicker::PickerType type, QList<QColor> sample, QWidget* parent)
        : QAbstractButton(parent), type_(type), sample_(std::move(sample)) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(56, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = ThemeController::current().colorScheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by one pixel so that the 2 px pen of a checked button, which reaches 1 px to
        // either side of the line, stays inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(
            QPen(isChecked() ? scheme.primary : scheme.outlineVariant, isChecked() ? 2 : 1));
        painter.setBrush(isChecked() ? ColorX::withAlpha(scheme.primary, 0.12)
                                     : QColor(Qt::transparent));
        painter.drawRoundedRect(frame, 8, 8);
        painter.setPen(Qt::NoPen);
        if (type_ == ColorPicker::PickerType::wheel) {
            QConicalGradient hues(frame.center(), 0);
            // The modulo folds the last stop, 6/6, back to hue 0, so the circle closes on the red
            // it started with and shows no seam.
            for (int i = 0; i <= 6; ++i)
                hues.setColorAt(i / 6.0, QColor::fromHsvF(float(std::fmod(i / 6.0, 1.0)), 1, 1));
            painter.setBrush(hues);
            painter.drawEllipse(frame.center(), 10, 10);
            return;
        }
        const int n = int(sample_.size());
        for (int i = 0; i < n; ++i) {
            painter.setBrush(sample_[i]);
            // Squares of 10 px at a step of 12, centred as a group. With three samples and the
            // centre at x = 28 they start at 11, 23 and 35 and the last ends at 45, which leaves
            // 11 px on both sides of the 56 px button.
            painter.drawRoundedRect(
                QRectF(frame.center().x() - n * 6 + 1 + i * 12, frame.center().y() - 5, 10, 10), 2,
                2);
        }
    }

private:
    ColorPicker::PickerType type_;
    QList<QColor> sample_;
};

}  // namespace

// ---- swatches

const QList<ColorSwatch>& ColorSwatches::primaries() {
    // Built on first use and kept, so the returned reference stays valid. Each swatch runs from
    // light to dark in ten shades with the sixth as its main colour, the same layout shadesOf()
    // produces.
    static const QList<ColorSwatch> all{
        colorPickerSwatch({0xFFFFEBEE, 0xFFFFCDD2, 0xFFEF9A9A, 0xFFE57373, 0xFFEF5350, 0xFFF44336,
                           0xFFE53935, 0xFFD32F2F, 0xFFC62828, 0xFFB71C1C},
                          5),
        colorPickerSwatch({0xFFFCE4EC, 0xFFF8BBD0, 0xFFF48FB1, 0xFFF06292, 0xFFEC407A, 0xFFE91E63,
                           0xFFD81B60, 0xFFC2185B, 0xFFAD1457, 0xFF880E4F},
                          5),
        colorPickerSwatch({0xFFF3E5F5, 0xFFE1BEE7, 0xFFCE93D8, 0xFFBA68C8, 0xFFAB47BC, 0xFF9C27B0,
                           0xFF8E24AA, 0xFF7B1FA2, 0xFF6A1B9A, 0xFF4A148C},
                          5),
        colorPickerSwatch({0xFFEDE7F6, 0xFFD1C4E9, 0xFFB39DDB, 0xFF9575CD, 0xFF7E57C2, 0xFF673AB7,
                           0xFF5E35B1, 0xFF512DA8, 0xFF4527A0, 0xFF311B92},
                          5),
        colorPickerSwatch({0xFFE8EAF6, 0xFFC5CAE9, 0xFF9FA8DA, 0xFF7986CB, 0xFF5C6BC0, 0xFF3F51B5,
                           0xFF3949AB, 0xFF303F9F, 0xFF283593, 0xFF1A237E},
                          5),
        colorPickerSwatch({0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3,
                           0xFF1E88E5, 0xFF1976D2, 0xFF1565C0, 0xFF0D47A1},
                          5),
        colorPickerSwatch({0xFFE1F5FE, 0xFFB3E5FC, 0xFF81D4FA, 0xFF4FC3F7, 0xFF29B6F6, 0xFF03A9F4,
                           0xFF039BE5, 0xFF0288D1, 0xFF0277BD, 0xFF01579B},
                          5),
        colorPickerSwatch({0xFFE0F7FA, 0xFFB2EBF2, 0xFF80DEEA, 0xFF4DD0E1, 0xFF26C6DA, 0xFF00BCD4,
                           0xFF00ACC1, 0xFF0097A7, 0xFF00838F, 0xFF006064},
                          5),
        colorPickerSwatch({0xFFE0F2F1, 0xFFB2DFDB, 0xFF80CBC4, 0xFF4DB6AC, 0xFF26A69A, 0xFF009688,
                           0xFF00897B, 0xFF00796B, 0xFF00695C, 0xFF004D40},
                          5),
        colorPickerSwatch({0xFFE8F5E9, 0xFFC8E6C9, 0xFFA5D6A7, 0xFF81C784, 0xFF66BB6A, 0xFF4CAF50,
                           0xFF43A047, 0xFF388E3C, 0xFF2E7D32, 0xFF1B5E20},
                          5),
        colorPickerSwatch({0xFFF1F8E9, 0xFFDCEDC8, 0xFFC5E1A5, 0xFFAED581, 0xFF9CCC65, 0xFF8BC34A,
                           0xFF7CB342, 0xFF689F38, 0xFF558B2F, 0xFF33691E},
                          5),
        colorPickerSwatch({0xFFF9FBE7, 0xFFF0F4C3, 0xFFE6EE9C, 0xFFDCE775, 0xFFD4E157, 0xFFCDDC39,
                           0xFFC0CA33, 0xFFAFB42B, 0xFF9E9D24, 0xFF827717},
                          5),
        colorPickerSwatch({0xFFFFFDE7, 0xFFFFF9C4, 0xFFFFF59D, 0xFFFFF176, 0xFFFFEE58, 0xFFFFEB3B,
                           0xFFFDD835, 0xFFFBC02D, 0xFFF9A825, 0xFFF57F17},
                          5),
        colorPickerSwatch({0xFFFFF8E1, 0xFFFFECB3, 0xFFFFE082, 0xFFFFD54F, 0xFFFFCA28, 0xFFFFC107,
                           0xFFFFB300, 0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00},
                          5),
        colorPickerSwatch({0xFFFFF3E0, 0xFFFFE0B2, 0xFFFFCC80, 0xFFFFB74D, 0xFFFFA726, 0xFFFF9800,
                           0xFFFB8C00, 0xFFF57C00, 0xFFEF6C00, 0xFFE65100},
                          5),
        colorPickerSwatch({0xFFFBE9E7, 0xFFFFCCBC, 0xFFFFAB91, 0xFFFF8A65, 0xFFFF7043, 0xFFFF5722,
                           0xFFF4511E, 0xFFE64A19, 0xFFD84315, 0xFFBF360C},
                          5),
        colorPickerSwatch({0xFFEFEBE9, 0xFFD7CCC8, 0xFFBCAAA4, 0xFFA1887F, 0xFF8D6E63, 0xFF795548,
                           0xFF6D4C41, 0xFF5D4037, 0xFF4E342E, 0xFF3E2723},
                          5),
        colorPickerSwatch({0xFFECEFF1, 0xFFCFD8DC, 0xFFB0BEC5, 0xFF90A4AE, 0xFF78909C, 0xFF607D8B,
                           0xFF546E7A, 0xFF455A64, 0xFF37474F, 0xFF263238},
                          5),
    };
    return all;
}

const QList<ColorSwatch>& ColorSwatches::accents() {
    // Four shades each, with the second as the main colour.
    static const QList<ColorSwatch> all{
        colorPickerSwatch({0xFFFF8A80, 0xFFFF5252, 0xFFFF1744, 0xFFD50000}, 1),
        colorPickerSwatch({0xFFFF80AB, 0xFFFF4081, 0xFFF50057, 0xFFC51162}, 1),
        colorPickerSwatch({0xFFEA80FC, 0xFFE040FB, 0xFFD500F9, 0xFFAA00FF}, 1),
        colorPickerSwatch({0xFFB388FF, 0xFF7C4DFF, 0xFF651FFF, 0xFF6200EA}, 1),
        colorPickerSwatch({0xFF8C9EFF, 0xFF536DFE, 0xFF3D5AFE, 0xFF304FFE}, 1),
        colorPickerSwatch({0xFF82B1FF, 0xFF448AFF, 0xFF2979FF, 0xFF2962FF}, 1),
        colorPickerSwatch({0xFF80D8FF, 0xFF40C4FF, 0xFF00B0FF, 0xFF0091EA}, 1),
        colorPickerSwatch({0xFF84FFFF, 0xFF18FFFF, 0xFF00E5FF, 0xFF00B8D4}, 1),
        colorPickerSwatch({0xFFA7FFEB, 0xFF64FFDA, 0xFF1DE9B6, 0xFF00BFA5}, 1),
        colorPickerSwatch({0xFFB9F6CA, 0xFF69F0AE, 0xFF00E676, 0xFF00C853}, 1),
        colorPickerSwatch({0xFFCCFF90, 0xFFB2FF59, 0xFF76FF03, 0xFF64DD17}, 1),
        colorPickerSwatch({0xFFF4FF81, 0xFFEEFF41, 0xFFC6FF00, 0xFFAEEA00}, 1),
        colorPickerSwatch({0xFFFFFF8D, 0xFFFFFF00, 0xFFFFEA00, 0xFFFFD600}, 1),
        colorPickerSwatch({0xFFFFE57F, 0xFFFFD740, 0xFFFFC400, 0xFFFFAB00}, 1),
        colorPickerSwatch({0xFFFFD180, 0xFFFFAB40, 0xFFFF9100, 0xFFFF6D00}, 1),
        colorPickerSwatch({0xFFFF9E80, 0xFFFF6E40, 0xFFFF3D00, 0xFFDD2C00}, 1),
    };
    return all;
}

// Derives a row of ten shades from one colour: five blends with white, from the lightest on, then
// the colour itself at index 5, then four blends with black that get darker.
ColorSwatch ColorSwatches::shadesOf(const QColor& color) {
    // Towards white above the colour, towards black below it.
    static constexpr double lighter[] = {0.9, 0.75, 0.55, 0.35, 0.18};
    static constexpr double darker[] = {0.12, 0.25, 0.38, 0.5};
    // Drops the alpha. For a translucent colour the middle shade therefore differs from the
    // original in its rgba value, and showShades() does not mark it.
    const QColor opaque = QColor::fromRgb(color.rgb());
    ColorSwatch swatch;
    swatch.main = opaque;
    for (double t : lighter) swatch.shades << blendColor(opaque, Qt::white, t);
    swatch.shades << opaque;
    for (double t : darker) swatch.shades << blendColor(opaque, Qt::black, t);
    return swatch;
}

// ---- swatch grid

ColorSwatchGrid::ColorSwatchGrid(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The number of rows depends on the width, so the layout has to ask heightForWidth(); without
    // this flag it would use the height of the size hint at every width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// `selected` is -1 when no square is to be marked. The keyboard position follows the selection but
// is clamped into the list, so -1 starts at the first square; for an empty list it is 0, an index
// that does not exist, which is why keyPressEvent() checks it before a pick.
void ColorSwatchGrid::setColors(const QList<QColor>& colors, int selected) {
    const bool resized = colors.size() != colors_.size();
    colors_ = colors;
    selected_ = selected;
    focused_ = qBound(0, selected, qMax(0, int(colors_.size()) - 1));
    // The height depends on the count and not on the colours, so a new layout pass is needed just
    // for a different count.
    if (resized) updateGeometry();
    update();
}

// A row of n squares has n - 1 gaps, so it fits when n * (size + spacing) <= width + spacing;
// hence the spacing added to the width. The minimum of one keeps the divisions by this value valid
// in a very narrow widget.
int ColorSwatchGrid::columns(int width) const {
    return qMax(1, (width + spacing) / (swatchSize + spacing));
}

QRect ColorSwatchGrid::swatchRect(int index) const {
    // Follows the current width, so painting, clicks and arrow keys agree on the rows after a
    // resize. With ten per row, index 12 lies in column 2 of row 1, both counted from 0.
    const int perRow = columns(width());
    return {(index % perRow) * (swatchSize + spacing), (index / perRow) * (swatchSize + spacing),
            swatchSize, swatchSize};
}

int ColorSwatchGrid::heightForWidth(int width) const {
    // Without this, zero rows would give a height of minus one spacing.
    if (colors_.isEmpty()) return 0;
    // Rounds up to whole rows: 16 colours in ten columns give (16 + 9) / 10 = 2 rows.
    const int rows = int((colors_.size() + columns(width) - 1) / columns(width));
    return rows * swatchSize + (rows - 1) * spacing;
}

QSize ColorSwatchGrid::sizeHint() const {
    // Ten squares and the nine gaps between them, for which columns() yields exactly ten: a full
    // row of shades fits on one line.
    const int w = 10 * swatchSize + 9 * spacing;
    return {w, heightForWidth(w)};
}

QSize ColorSwatchGrid::minimumSizeHint() const {
    // One square wide, so the grid may shrink until it wraps into a single column.
    return {swatchSize, 0};
}

void ColorSwatchGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ThemeController::current().colorScheme;
    for (int i = 0; i < colors_.size(); ++i) {
        // The half pixel puts the 1 px outline on pixel centres, where it stays sharp. The focus
        // ring is 2 px wide and is moved in by another half pixel, so it too ends at the square's
        // edge.
        const QRectF r = QRectF(swatchRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        // The ring shows the keyboard position and the mark below shows the chosen colour; the
        // arrow keys move the first without the second.
        const bool ring = hasFocus() && i == focused_;
        painter.setPen(ring ? QPen(scheme.primary, 2) : QPen(scheme.outlineVariant, 1));
        painter.setBrush(colors_[i]);
        painter.drawRoundedRect(ring ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r, 6, 6);
        if (i == selected_) colorPickerMark(painter, r, colors_[i]);
    }
}

// Arrow keys move the focus ring and pick nothing; Space, Return or Enter picks the square under
// it. Left and Right run on across row ends, as the index is simply counted on.
void ColorSwatchGrid::keyPressEvent(QKeyEvent* event) {
    const int perRow = columns(width());
    int next = focused_;
    switch (event->key()) {
        case Qt::Key_Left:
            next -= 1;
            break;
        case Qt::Key_Right:
            next += 1;
            break;
        case Qt::Key_Up:
            next -= perRow;
            break;
        case Qt::Key_Down:
            next += perRow;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focused_ < colors_.size()) Q_EMIT picked(focused_);
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // A step out of the list is ignored. With ten per row and 16 colours, Down from index 5
    // reaches 15, while Down from 6 would give 16 and stays where it is.
    if (next >= 0 && next < colors_.size()) focused_ = next;
    update();
}

// A press in the gap between two squares hits none and picks nothing. No repaint is asked for
// here: the picker answers the signal with setColors(), which does it.
void ColorSwatchGrid::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < colors_.size(); ++i)
        if (swatchRect(i).contains(event->position().toPoint())) {
            focused_ = i;
            Q_EMIT picked(i);
            return;
        }
}

// ---- wheel

namespace {
// Width of the hue ring in pixels.
constexpr double kColorWheelRing = 18;
}

// The fixed size settles the geometry below: the centre lies at (100, 100), the ring reaches from
// radius 80 to 98, and the square's sides are about 105 px long.
ColorWheel::ColorWheel(QWidget* parent) : QWidget(parent) {
    setFixedSize(200, 200);
    setCursor(Qt::CrossCursor);
}

QColor ColorWheel::color() const {
    return QColor::fromHsvF(float(hue_), float(saturation_), float(value_));
}

// Moves the markers without emitting colorPicked(), so the picker can call it in answer to a pick
// without starting a loop. The alpha is not kept.
void ColorWheel::setColor(const QColor& color) {
    const QColor hsv = color.toHsv();
    // Grey has no hue: keep the one shown.
    if (hsv.hsvHueF() >= 0) hue_ = hsv.hsvHueF();
    saturation_ = hsv.hsvSaturationF();
    value_ = hsv.valueF();
    update();
}

// Taken from a QRectF on purpose: the centre of the integer QRect would be (99, 99) in a 200 px
// widget, half a step off the drawn circle.
QPointF ColorWheel::center() const {
    return QRectF(rect()).center();
}
double ColorWheel::outerRadius() const {
    return qMin(width(), height()) / 2.0 - 2;
}
double ColorWheel::innerRadius() const {
    return outerRadius() - kColorWheelRing;
}

QRectF ColorWheel::square() const {
    // The half side of a square inscribed in a circle is the radius divided by the root of two.
    // The circle is 6 px smaller than the ring's hole, so the corners keep that distance from the
    // ring.
    const double half = (innerRadius() - 6) / std::numbers::sqrt2;
    return {center().x() - half, center().y() - half, 2 * half, 2 * half};
}

// Hue 0 lies at three o'clock and grows counter-clockwise. The sine is subtracted because y grows
// downwards: hue 0.25 gives (100, 100 - 89) = (100, 11), the top of the ring's middle line.
// dragTo() is the inverse and must keep the same direction.
QPoint ColorWheel::ringPoint(double hue) const {
    const double angle = hue * 2 * std::numbers::pi;
    const double r = outerRadius() - kColorWheelRing / 2;
    return QPointF(center().x() + r * std::cos(angle), center().y() - r * std::sin(angle))
        .toPoint();
}

// Saturation grows to the right and value grows upwards, so the pure hue sits in the top right
// corner.
QPoint ColorWheel::squarePoint(double saturation, double value) const {
    const QRectF s = square();
    return QPointF(s.left() + saturation * s.width(), s.bottom() - value * s.height()).toPoint();
}

void ColorWheel::resizeEvent(QResizeEvent*) {
    ring_ = {};
}

void ColorWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = center();
    // The ring does not depend on the chosen colour, so it is painted once and reused while a drag
    // repaints the widget. It is compared in device pixels, so moving to a screen with another
    // scale factor renders it anew.
    if (ring_.size() != size() * devicePixelRatio()) {
        ring_ = QImage(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        // From here on the image is painted in widget coordinates, so the centre and the radii
        // need no scaling. It has to be set before the painter is opened on the image.
        ring_.setDevicePixelRatio(devicePixelRatio());
        // A new QImage holds undefined pixels, and those outside the ring are left unpainted.
        ring_.fill(Qt::transparent);
        QPainter ringPainter(&ring_);
        ringPainter.setRenderHint(QPainter::Antialiasing);
        QConicalGradient hues(c, 0);
        for (int i = 0; i <= 12; ++i)
            hues.setColorAt(i / 12.0, QColor::fromHsvF(float(std::fmod(i / 12.0, 1.0)), 1, 1));
        // The path's default odd-even rule leaves the inner ellipse unfilled, which makes the two
        // ellipses a ring.
        QPainterPath band;
        band.addEllipse(c, outerRadius(), outerRadius());
        band.addEllipse(c, innerRadius(), innerRadius());
        ringPainter.fillPath(band, hues);
    }
    painter.drawImage(QPointF(0, 0), ring_);

    const QRectF s = square();
    // Two layers reproduce the HSV square: white to the pure hue gives the saturation, and black
    // of growing opacity on top gives the value. For red at saturation 0.5 and value 0.5 the first
    // layer is (1, 0.5, 0.5) and half black makes it (0.5, 0.25, 0.25), the same as color()
    // returns. The dark layer must come second.
    QLinearGradient across(s.topLeft(), s.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(float(hue_), 1, 1));
    QLinearGradient down(s.topLeft(), s.bottomLeft());
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, Qt::black);
    QPainterPath box;
    box.addRoundedRect(s, 4, 4);
    painter.fillPath(box, across);
    painter.fillPath(box, down);

    // A white ring with a thin dark one around it, so that the marker stands out on light and on
    // dark colours.
    const auto marker = [&](QPointF at, const QColor& fill) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(fill);
        painter.drawEllipse(at, 7, 7);
        painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 8.5, 8.5);
    };
    marker(ringPoint(hue_), QColor::fromHsvF(float(hue_), 1, 1));
    marker(squarePoint(saturation_, value_), color());
}

// The place of the press decides what the whole drag changes; a press between ring and square, or
// outside both, starts none. Both areas are a little larger than drawn to ease hitting their
// edges. The widened square's corners lie about 79.7 px from the centre, still short of the ring
// at 80, so the two do not overlap.
void ColorWheel::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    const double distance = std::hypot(p.x() - center().x(), p.y() - center().y());
    if (distance >= innerRadius() && distance <= outerRadius() + 2)
        drag_ = Drag::ring;
    else if (square().adjusted(-4, -4, 4, 4).contains(p))
        drag_ = Drag::square;
    else
        return;
    dragTo(p);
}

void ColorWheel::mouseMoveEvent(QMouseEvent* event) {
    // The pointer may leave the ring or the square during a drag; dragTo() still maps it to the
    // part where the drag began.
    if (drag_ != Drag::none) dragTo(event->position());
}

void ColorWheel::mouseReleaseEvent(QMouseEvent*) {
    drag_ = Drag::none;
}

void ColorWheel::dragTo(QPointF p) {
    const QColor before = color();
    if (drag_ == Drag::ring) {
        // Just the direction from the centre counts, not the distance. atan2 returns negative
        // angles for the lower half, which are moved up by a full turn: straight below the centre
        // is -π/2, becomes 3π/2 and gives hue 0.75.
        double angle = std::atan2(center().y() - p.y(), p.x() - center().x());
        if (angle < 0) angle += 2 * std::numbers::pi;
        hue_ = angle / (2 * std::numbers::pi);
    } else {
        const QRectF s = square();
        // Clamped because the pointer may be outside the square; it then stays on the nearest
        // edge.
        saturation_ = std::clamp((p.x() - s.left()) / s.width(), 0.0, 1.0);
        value_ = std::clamp((s.bottom() - p.y()) / s.height(), 0.0, 1.0);
    }
    update();
    // A move that leaves the colour as it was is not reported, which spares the picker a rebuild
    // of its shades.
    if (color() != before) Q_EMIT colorPicked(color());
}

// ---- picker

ColorPicker::ColorPicker(const QColor& initial, QList<ColorSwatch> customSet, QWidget* parent)
    : QWidget(parent), custom_(std::move(customSet)), color_(initial) {
    setObjectName(u"colorPicker"_s);
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* types = new QHBoxLayout;
    types->setSpacing(8);
    types->addStretch();
    auto* group = new QButtonGroup(this);
    // Up to three main colours spread over the set. 18 swatches give a step of 6 and the indices
    // 0, 6 and 12; two swatches would give a step of 0, which the minimum raises to 1 so that the
    // loop moves on.
    const auto mains = [](const QList<ColorSwatch>& set) {
        QList<QColor> out;
        for (qsizetype i = 0; i < set.size() && out.size() < 3;
             i += qMax<qsizetype>(1, set.size() / 3))
            out << set[i].main;
        return out;
    };
    // The order here must match the values of PickerType, because typeButtons_ is indexed by
    // int(type) and pickerTypes() turns positions back into types.
    for (PickerType type :
         {PickerType::primary, PickerType::accent, PickerType::custom, PickerType::wheel}) {
        if (type == PickerType::custom && custom_.isEmpty()) {
            // A null entry holds the place of the missing page, so the buttons after it keep their
            // index.
            typeButtons_ << nullptr;
            continue;
        }
        auto* button = new ColorPickerTypeButton(
            type, type == PickerType::wheel ? QList<QColor>{} : mains(swatchesOf(type)), this);
        button->setObjectName(u"colorPickerType%1"_s.arg(int(type)));
        // The group is exclusive by default, so checking one button unchecks the one before.
        group->addButton(button);
        // clicked comes from the user and not from setChecked(), so the check mark set in
        // setPickerType() does not call it again.
        connect(button, &QAbstractButton::clicked, this, [this, type] { setPickerType(type); });
        typeButtons_ << button;
        types->addWidget(button);
    }
    types->addStretch();
    column->addLayout(types);

    wheelHeading_ = new QLabel(l10n.selectColorAndItsShades(), this);
    wheel_ = new ColorWheel(this);
    swatches_ = new ColorSwatchGrid(this);
    swatches_->setObjectName(u"colorSwatches"_s);
    shadeHeading_ = new QLabel(l10n.selectColorShade(), this);
    shades_ = new ColorSwatchGrid(this);
    shades_->setObjectName(u"colorShades"_s);
    column->addWidget(wheelHeading_);
    column->addWidget(wheel_, 0, Qt::AlignHCenter);
    column->addWidget(swatches_);
    column->addWidget(shadeHeading_);
    column->addWidget(shades_);
    column->addStretch(1);

    auto* chosen = new QHBoxLayout;
    chosen->setSpacing(10);
    sample_ = new QWidget(this);
    sample_->setFixedSize(36, 24);
    sample_->setAttribute(Qt::WA_StyledBackground);
    code_ = new QLabel(this);
    code_->setObjectName(u"colorCode"_s);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chosen->addStretch();
    chosen->addWidget(sample_);
    chosen->addWidget(code_);
    chosen->addStretch();
    column->addLayout(chosen);

    connect(swatches_, &ColorSwatchGrid::picked, this, &ColorPicker::pickSwatch);
    connect(shades_, &ColorSwatchGrid::picked, this, &ColorPicker::pickShade);
    connect(wheel_, &ColorWheel::colorPicked, this, &ColorPicker::pickOnWheel);

    // As high as the wheel's page, so switching pages does not move the dialog around.
    setPickerType(PickerType::wheel);
    // Has to be read while the wheel page is showing, as a layout leaves hidden widgets out of its
    // size hint.
    setMinimumHeight(sizeHint().height());
    // Opens on the first page that holds the initial colour, and on the wheel when none does.
    PickerType first = PickerType::wheel;
    for (PickerType type : {PickerType::primary, PickerType::accent, PickerType::custom})
        if (find(type, initial)) {
            first = type;
            break;
        }
    setPickerType(first);
    // Needed once here, since switching pages sets neither the heading styles nor the colour code.
    applyLook();
}

QList<ColorPicker::PickerType> ColorPicker::pickerTypes() const {
    QList<PickerType> out;
    for (int i = 0; i < typeButtons_.size(); ++i)
        if (typeButtons_[i]) out << PickerType(i);
    return out;
}

// Null for the custom page when there is no custom set; value() also gives null for an index out
// of range. setPickerType() relies on this to ignore such a page.
QAbstractButton* ColorPicker::pickerTypeButton(PickerType type) const {
    return typeButtons_.value(int(type));
}

// Returns a reference, so the wheel, which has no swatches, needs the static empty list. The
// custom set's reference is valid as long as the picker.
const QList<ColorSwatch>& ColorPicker::swatchesOf(PickerType type) const {
    static const QList<ColorSwatch> none;
    switch (type) {
        case PickerType::primary:
            return ColorSwatches::primaries();
        case PickerType::accent:
            return ColorSwatches::accents();
        case PickerType::custom:
            return custom_;
        case PickerType::wheel:
            break;
    }
    return none;
}

// Returns the swatch index and the shade index of the first match. The rgba values are compared
// because two QColor objects in different colour models are unequal even for the same colour, and
// the wheel delivers HSV.
std::optional<std::pair<int, int>> ColorPicker::find(PickerType type, const QColor& color) const {
    const QList<ColorSwatch>& set = swatchesOf(type);
    for (int i = 0; i < set.size(); ++i)
        for (int j = 0; j < set[i].shades.size(); ++j)
            if (set[i].shades[j].rgba() == color.rgba()) return std::pair{i, j};
    return std::nullopt;
}

QString ColorPicker::subheading() const {
    return type_ == PickerType::wheel ? wheelHeading_->text() : shadeHeading_->text();
}

void ColorPicker::setPickerType(PickerType type) {
    if (!pickerTypeButton(type)) return;
    // Done before the early return, so the button is checked even when the page stays the same.
    pickerTypeButton(type)->setChecked(true);
    // pageShown_ lets the first call through even if type_ already has that value; the widgets
    // would otherwise keep their initial visibility.
    if (type == type_ && pageShown_) return;
    type_ = type;
    pageShown_ = true;
    const bool wheel = type == PickerType::wheel;
    wheelHeading_->setVisible(wheel);
    wheel_->setVisible(wheel);
    swatches_->setVisible(!wheel);
    shadeHeading_->setVisible(!wheel);
    if (wheel) {
        wheel_->setColor(color_);
        showShades(ColorSwatches::shadesOf(color_));
        return;
    }
    // The page marks the colour shown when it holds it; a page change picks nothing.
    const QList<ColorSwatch>& set = swatchesOf(type);
    QList<QColor> mains;
    for (const ColorSwatch& s : set) mains << s.main;
    const auto at = find(type, color_);
    // When the page does not hold the colour, no square is marked and the grid of shades is empty,
    // which gives it a height of 0.
    swatches_->setColors(mains, at ? at->first : -1);
    showShades(at ? set[at->first] : ColorSwatch{});
}

void ColorPicker::showShades(const ColorSwatch& swatch) {
    // Kept so that pickShade() can turn the index from the grid back into a colour.
    shown_ = swatch;
    int selected = -1;
    for (int j = 0; j < swatch.shades.size(); ++j)
        if (swatch.shades[j].rgba() == color_.rgba()) selected = j;
    shades_->setColors(swatch.shades, selected);
}

void ColorPicker::pickSwatch(int index) {
    const QList<ColorSwatch>& set = swatchesOf(type_);
    if (index < 0 || index >= set.size()) return;
    // Comes before showShades(), which marks the shade equal to color_ and would otherwise look
    // for the old one.
    setColor(set[index].main);
    swatches_->setColors(swatches_->colors(), index);
    showShades(set[index]);
}

// The row of shades stays as it is and only its mark moves. On the wheel page it is not derived
// again from the picked shade, so several shades of one base colour can be tried in turn, while
// the wheel's markers follow the pick.
void ColorPicker::pickShade(int index) {
    if (index < 0 || index >= shown_.shades.size()) return;
    setColor(shown_.shades[index]);
    shades_->setColors(shown_.shades, index);
    if (type_ == PickerType::wheel) wheel_->setColor(color_);
}

// Runs for each step of a drag. The wheel is not set again, as it already stands at this colour
// and keeps its own more exact position.
void ColorPicker::pickOnWheel(const QColor& color) {
    setColor(color);
    showShades(ColorSwatches::shadesOf(color));
}

// The way in for each pick. The colour is stored and drawn before the signal goes out, so a
// receiver that reads the picker finds the new state. Picking the same colour again emits nothing.
void ColorPicker::setColor(const QColor& color) {
    const bool changed = color.rgba() != color_.rgba();
    color_ = color;
    applyLook();
    if (changed) Q_EMIT colorChanged(color_);
}

void ColorPicker::applyLook() {
    if (!code_) return;  // a palette change while the picker is being built
    const ThemeData& theme = ThemeController::current();
    const TextStyle heading =
        theme.textTheme.titleSmall.copyWith({}, {}, theme.colorScheme.onSurface);
    WidgetX::applyTextStyle(wheelHeading_, heading);
    WidgetX::applyTextStyle(shadeHeading_, heading);
    WidgetX::applyTextStyle(
        code_, theme.textTheme.bodyMedium.copyWith({}, {}, theme.colorScheme.onSurfaceVariant));
    // An opaque colour reads as #F44336; one with transparency gets its alpha as two more digits
    // in front.
    code_->setText(color_.name(color_.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper());
    sample_->setStyleSheet(u"background: %1; border: 1px solid %2; border-radius: 6px;"_s.arg(
        ColorX::css(color_), ColorX::css(theme.colorScheme.outlineVariant)));
}
