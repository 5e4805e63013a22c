/*
 * Draws the favourite tags as coloured circles and starts a station search when one is clicked.
 * The outer widget watches the tag manager and, on each change, lets showRadioCollectionSlot swap
 * between the grid and an empty message, so the grid exists only while there are tags. The grid
 * keeps its tags and model rows in the same order and sizes its square cells from the available
 * width. The delegate paints into those cells, and the mouse handlers use the same circleRect to
 * find what was hit.
 */
#include "radio/view/favorite_radio_tags_grid.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "radio/view/open_radio_search_button.h"
#include "radio/view/radio_collection_slot.h"
#include "radio/view/radio_navigation.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class FavoriteTagDelegate : public QStyledItemDelegate {
public:
    explicit FavoriteTagDelegate(FavoriteTagGridView* grid)
        : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString tag = index.data().toString();
        // The circle comes from the function the mouse handlers use, so a change there moves the
        // picture and the hit area together.
        const QRect circle = FavoriteTagGridView::circleRect(option.rect);
        const QColor base = FavoriteTagGridView::circleColor(tag);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath round;
        round.addEllipse(circle);
        painter->fillPath(round, base);
        // A thin veil over the tag's own colour marks the hovered cell: alpha 30 of 255 is about
        // 12 percent, white on a dark theme and black on a light one.
        if (option.state & QStyle::State_MouseOver) {
            const bool dark = !ThemeDataX::isLight(ThemeController::current());
            painter->fillPath(round, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30));
        }
        QFont font = option.font;
        painter->setFont(font);
        painter->setPen(ColorX::contrastColor(base));
        // Twelve pixels are kept free on both sides because the circle narrows away from its
        // middle; longer tags are elided to what is left.
        const QRect text = circle.adjusted(12, 0, -12, 0);
        painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(tag, Qt::ElideRight, text.width()));
        painter->restore();
    }

    // An item fills its whole grid cell, so the circle centred in the item is also centred in the
    // cell.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return grid_->gridSize();
    }

private:
    FavoriteTagGridView* grid_;
};

}  // namespace

FavoriteTagGridView::FavoriteTagGridView(StateScope& scope, QWidget* parent)
    : QListView(parent), scope_(scope), model_(new QStringListModel(this)) {
    setObjectName(u"favoriteRadioTagsGrid"_s);
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setModel(model_);
    setItemDelegate(new FavoriteTagDelegate(this));
    // Gives the grid a valid cell size before the first resize, since the delegate's size hint is
    // read from it.
    relayout();
}

void FavoriteTagGridView::setTags(const QStringList& tags) {
    // Equal tags are dropped here, because setting the strings resets the model.
    if (tags == tags_) return;
    tags_ = tags;
    model_->setStringList(tags_);
}

QRect FavoriteTagGridView::cellRect(int row) const {
    return visualRect(model_->index(row, 0));
}

// The largest circle that leaves the spacing free, centred in the cell. A cell of 156 gives a
// circle of 146 with 5 px around it, so two neighbours are 10 px apart.
QRect FavoriteTagGridView::circleRect(const QRect& cell) {
    const int side = qMin(cell.width(), cell.height()) - spacing;
    return {cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side,
            side};
}

QColor FavoriteTagGridView::circleColor(const QString& tag) {
    return ColorX::scale(getAlphabetColor(tag), 0, -0.2);
}

void FavoriteTagGridView::activate(int row) {
    // Rows outside the list, including -1, do nothing.
    if (row < 0 || row >= tags_.size()) return;
    RadioNavigation::searchFavoriteTag(scope_, tags_.at(row));
}

// Picks the fewest columns that keep a cell within maxCellExtent, then shares the width among
// them. With 800 px and a scroll bar of 16, 783 remain; (783 + 159) / 160 gives 5 columns and
// cells of 156.
void FavoriteTagGridView::relayout() {
    int width = maximumViewportSize().width();
    // Room for the scroll bar is set aside even while it is hidden, so its appearing does not
    // change the column count.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    width = qMax(1, width - 1);
    const int columns = qMax(1, (width + maxCellExtent - 1) / maxCellExtent);
    // The floor of 40 matters only when the view is narrower than that, since two or more columns
    // start at a width of 161 and give cells of at least 80.
    const int side = qMax(40, width / columns);
    setGridSize(QSize(side, side));
}

void FavoriteTagGridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

void FavoriteTagGridView::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The test is against the square around the circle. Both rectangles are in viewport
    // coordinates, like the event's position.
    const bool onCircle =
        index.isValid() && circleRect(visualRect(index)).contains(event->position().toPoint());
    viewport()->setCursor(onCircle ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FavoriteTagGridView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && circleRect(visualRect(index)).contains(event->position().toPoint()))
        activate(index.row());
}

FavoriteRadioTagsGrid::FavoriteRadioTagsGrid(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"favoriteRadioTags"_s);
    // The layout has to exist before refresh, which adds the grid or the message to it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tags_ = scope_.watch(radioFavTagManagerProvider, [this] { refresh(); });
    refresh();
}

void FavoriteRadioTagsGrid::refresh() {
    // No answer yet counts as no tag.
    const QStringList* value = tags_.state().valueOrNull();
    const QStringList tags = value ? *value : QStringList();
    // Run only when no message exists yet, so repeated refreshes without tags keep the same
    // widget.
    const auto makeEmpty = [this] {
        return OpenRadioSearchButton::emptyState(scope_, u"noStarredTags"_s,
                                                 AppLocalizations::of().noStarredTags(),
                                                 SearchType::radioTag, this);
    };
    // Updates empty_ and grid_ by reference. When the last tag goes, the grid is scheduled for
    // deletion, grid_ becomes null and the message is built; null comes back and there is nothing
    // to fill.
    if (auto* grid =
            showRadioCollectionSlot(scope_, this, tags.isEmpty(), empty_, grid_, makeEmpty))
        grid->setTags(tags);
}
