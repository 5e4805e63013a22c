/*
 * Shows the ignored titles as rows of fixed height and hands a title back to its manager when its
 * button is clicked. The manager's state is the source: a watch calls reload, which copies the
 * list into titles_ and the model, so a row number means the same title in both. Painting, cursor,
 * click and tooltip all take the button's place from removeButtonRect, which keeps the drawn
 * button and its hit area together. A click does not touch the model; the row goes once the
 * manager reports a changed list.
 */
#include "radio/view/blocked_heariny_history_list.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// One ignored title: the remove button, then the title as plain text.
class BlockedTitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The theme is read at each paint, so a repaint is enough to pick up new colours.
        const ThemeData& theme = ThemeController::current();
        const qreal dpr = painter->device()->devicePixelRatioF();
        painter->save();
        const QRect button =
            BlockedHearinyHistoryList::removeButtonRect(option.rect, option.direction);
        // The mouse-over state belongs to the whole row, so the disc shows wherever the pointer is
        // in the row, while the hand cursor needs the button itself.
        if (option.state & QStyle::State_MouseOver) {
            const QRect hover = button.adjusted(-2, -2, 2, 2);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(ColorX::withAlpha(theme.colorScheme.onSurface, 0.08));
            painter->drawEllipse(hover);
        }
        // QRect::center rounds down on an even size, hence 9 and not 10: a button spanning 20 to
        // 59 has its centre at 39, and the icon spans 30 to 49, with 10 px on both sides.
        const QRect icon(button.center().x() - 9, button.center().y() - 9, 20, 20);
        painter->drawPixmap(icon, Iconz::pixmap(Iconz::remove(), 20, theme.iconColor, dpr));
        // The text is laid out left to right first and mirrored as a whole afterwards, so this
        // button rectangle must be the unmirrored one. In a row 400 wide the button ends at 59,
        // the text starts at 76 and is 304 wide, which leaves the padding of 20 at the far end.
        const QRect leftToRight = BlockedHearinyHistoryList::removeButtonRect(option.rect);
        const QRect text =
            QStyle::visualRect(option.direction, option.rect,
                               QRect(leftToRight.right() + 17, option.rect.top(),
                                     option.rect.right() - BlockedHearinyHistoryList::padding -
                                         leftToRight.right() - 16,
                                     option.rect.height()));
        // Set before the title is elided, because the painter's font metrics below measure with
        // this font.
        painter->setFont(theme.textTheme.bodyLarge.font());
        painter->setPen(theme.colorScheme.onSurface);
        const QString title = index.data().toString();
        painter->drawText(text,
                          WidgetX::leadingTextFlags(title, option.direction) | Qt::AlignVCenter |
                              Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), BlockedHearinyHistoryList::rowHeight};
    }
};

}  // namespace

BlockedHearinyHistoryList::BlockedHearinyHistoryList(StateScope& scope, QWidget* parent)
    : QListView(parent), scope_(scope), model_(new QStringListModel(this)) {
    setObjectName(u"blockedHearinyHistoryList"_s);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setUniformItemSizes(true);
    // Without tracking, moves arrive only while a mouse button is held, and the cursor would not
    // change on plain hovering.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setModel(model_);
    setItemDelegate(new BlockedTitleDelegate(this));
    // The watch must be stored before reload reads its state. The direct call fills the list from
    // the present state, later changes come through the callback.
    blocked_ = scope_.watch(blockedIcyTitlesManagerProvider, [this] { reload(); });
    reload();
}

void BlockedHearinyHistoryList::reload() {
    // Setting the strings resets the model, so an equal list is left alone.
    if (blocked_.state() == titles_) return;
    titles_ = blocked_.state();
    model_->setStringList(titles_);
    updateGeometry();
}

// Centres the 40 px button in the row and mirrors it for right-to-left. A row from 0 to 55 has its
// centre at 27, so the button starts at 8 and leaves 8 px above and below.
QRect BlockedHearinyHistoryList::removeButtonRect(const QRect& row, Qt::LayoutDirection direction) {
    return QStyle::visualRect(direction, row,
                              {row.left() + padding, row.center().y() - 19, 40, 40});
}

QRect BlockedHearinyHistoryList::rowRect(int row) const {
    return visualRect(model_->index(row, 0));
}

void BlockedHearinyHistoryList::removeAt(int row) {
    // A row outside the list, such as -1 from an invalid index, is ignored.
    if (row < 0 || row >= titles_.size()) return;
    detachLogged(scope_.read(blockedIcyTitlesManagerProvider).remove(titles_.at(row)),
                 u"BlockedHearinyHistoryList"_s);
}

// Height of all rows without scrolling: three titles give 168.
QSize BlockedHearinyHistoryList::viewportSizeHint() const {
    return {viewport()->width(), int(titles_.size()) * rowHeight};
}

void BlockedHearinyHistoryList::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onButton = index.isValid() && removeButtonRect(visualRect(index), layoutDirection())
                                                 .contains(event->position().toPoint());
    viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BlockedHearinyHistoryList::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the event first, since the removal below may change the rows it would
    // look at.
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && removeButtonRect(visualRect(index), layoutDirection())
                               .contains(event->position().toPoint()))
        removeAt(index.row());
}

// Tooltip events are answered here for the whole viewport and do not reach the base class. Off the
// button the tip is hidden, or the one of a button just left could stay up.
bool BlockedHearinyHistoryList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() &&
            removeButtonRect(visualRect(index), layoutDirection()).contains(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               AppLocalizations::of().removeFromIgnoredHearyHistoryTitles(),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}
