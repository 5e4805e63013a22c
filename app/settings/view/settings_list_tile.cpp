/*
 * Lays out and paints one entry of a settings group. The position feeds two places that must
 * agree: the layout's bottom margin and the painted card, which both leave out gapBelow(). The
 * widgets are made once in the constructor; setters then change, hide or move them. Colours, fonts
 * and the icon's pixmap are set in applyLook(), while the card's colour is read from the theme at
 * each paint.
 */
#include "settings/view/settings_list_tile.h"

#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Builds the outline clockwise from the left edge. In arcTo(), angles start at three o'clock and
// grow anticlockwise, so each corner sweeps by -90: the top left runs from 180 to 90, the top
// right from 90 to 0. arcTo() also draws a line from the current point to the start of its arc,
// which gives the straight edges between corners.
QPainterPath roundedFor(ListTilePosition position, const QRectF& r) {
    const bool top = position == ListTilePosition::first || position == ListTilePosition::single;
    const bool bottom = position == ListTilePosition::last || position == ListTilePosition::single;
    // Each arc is given by the square around its full circle, so the side is twice the radius: 24
    // for a radius of 12.
    const qreal d = 2 * SettingsListTile::radius;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + (top ? SettingsListTile::radius : 0));
    if (top) {
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.topLeft());
        path.lineTo(r.topRight());
    }
    if (bottom) {
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
    }
    // Draws the left edge back up to the starting point.
    path.closeSubpath();
    return path;
}

}  // namespace

int SettingsListTile::gapBelow(ListTilePosition position) {
    return position == ListTilePosition::first || position == ListTilePosition::middle ? 2 : 0;
}

SettingsListTile::SettingsListTile(ListTilePosition position, const QIcon& icon,
                                   const QString& title, const QString& description,
                                   QWidget* trailing, QWidget* parent)
    : QWidget(parent), position_(position), icon_(icon), trailing_(trailing) {
    setObjectName(u"settingsListTile"_s);
    auto* row = new QHBoxLayout(this);
    row_ = row;
    // The gap is added to the bottom margin because it lies inside the widget: a middle entry gets
    // 12 + 2 = 14, which leaves 12 between the content and the lower edge of the card.
    row->setContentsMargins(24, 12, 24, 12 + gapBelow(position));
    row->setSpacing(16);
    // Without an icon no label is made, so the text starts at the margin and leading_ stays null,
    // which applyLook() checks.
    if (!icon.isNull()) {
        leading_ = new QLabel(this);
        leading_->setObjectName(u"settingsListTileIcon"_s);
        row->addWidget(leading_, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts_ = texts;
    texts->setSpacing(2);
    title_ = WidgetX::plainLabel(title, this);
    title_->setObjectName(u"settingsListTileTitle"_s);
    title_->setWordWrap(true);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(8);
    titleRow_->addWidget(title_, 1);
    texts->addLayout(titleRow_);
    description_ = WidgetX::plainLabel(description, this);
    description_->setObjectName(u"settingsListTileDescription"_s);
    description_->setWordWrap(true);
    // Only hidden here: showing a child polishes it before its font is set, and the style
    // sheet puts that older font back when the tile is reparented.
    if (description.isEmpty()) description_->hide();
    texts->addWidget(description_);
    // The texts take all spare width, which pushes the trailing control to the right edge.
    row->addLayout(texts, 1);
    if (trailing_) {
        trailing_->setParent(this);
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    applyLook();
}

QString SettingsListTile::title() const {
    return title_->text();
}

void SettingsListTile::setTitle(const QString& title) {
    title_->setText(title);
}

void SettingsListTile::setTitleLeading(QWidget* leading) {
    leading->setParent(this);
    // Index 0 puts it before the title; after several calls the last widget added comes first.
    titleRow_->insertWidget(0, leading, 0, Qt::AlignVCenter);
}

void SettingsListTile::setBody(QWidget* body) {
    title_->hide();
    description_->hide();
    body->setParent(this);
    // The labels are hidden and not deleted, so title(), description() and applyLook() can go on
    // using them.
    texts_->addWidget(body);
}

void SettingsListTile::setPosition(ListTilePosition position) {
    if (position == position_) return;
    position_ = position;
    row_->setContentsMargins(24, 12, 24, 12 + gapBelow(position));
    // The margins alone would not bring a repaint in every case: from middle to first the gap
    // stays 2, yet the top corners change.
    update();
}
QString SettingsListTile::description() const {
    return description_->text();
}

void SettingsListTile::setDescription(const QString& description) {
    description_->setText(description);
    // An empty label is hidden so that it takes neither a line nor the spacing under the title.
    description_->setVisible(!description.isEmpty());
}

void SettingsListTile::setDescriptionMaxWidth(int width) {
    description_->setMaximumWidth(width);
    // In a row the label is asked for its height at its own narrower width; straight in the
    // column it would be asked at the column's width and its wrapped lines cut off.
    const int at = texts_->indexOf(description_);
    // Once the label sits in its own row, indexOf() no longer finds it in the column. A second
    // call therefore ends here, having changed just the width.
    if (at < 0) return;
    texts_->removeWidget(description_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(description_, 1);
    row->addStretch(0);
    // Goes back in at the old index, so the description keeps its place under the title.
    texts_->insertLayout(at, row);
}

void SettingsListTile::applyLook() {
    const ThemeData& theme = ThemeController::current();
    // Drawn again: the icon takes the icon colour of the theme in force.
    if (leading_) leading_->setPixmap(icon_.pixmap(24, 24));
    WidgetX::applyTextStyle(title_, theme.textTheme.bodyLarge);
    WidgetX::applyTextStyle(description_, theme.textTheme.bodyMedium.copyWith(
                                              {}, {}, theme.colorScheme.onSurfaceVariant));
    update();
}

void SettingsListTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::current().cardColor);
    // The card stops above the gap: in a tile 60 high, a middle entry paints 58 and leaves a strip
    // of 2 to the background, while a last entry paints all 60.
    painter.drawPath(roundedFor(position_, QRectF(rect()).adjusted(0, 0, 0, -gapBelow(position_))));
}
