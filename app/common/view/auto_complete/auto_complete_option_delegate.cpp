/*
 * Draws one option row and turns a mouse release on it into one of two signals, star or row.
 * Painting and hit testing both take the star's place from starRect, so the area that reacts is
 * the area that is drawn, in either layout direction. The highlight is not stored here: paint asks
 * the callback for the current row each time, so the owner has to repaint the view after changing
 * it.
 */
#include "common/view/auto_complete/auto_complete_option_delegate.h"

#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/auto_complete/auto_complete_option_model.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

AutoCompleteOptionDelegate::AutoCompleteOptionDelegate(std::function<int()> highlightedRow,
                                                       QObject* parent)
    : QStyledItemDelegate(parent), highlightedRow_(std::move(highlightedRow)) {}

// QRect::right() is left + width - 1, hence the + 1. With the default look, a row at x 0 and 335
// wide has its inner right edge at 329, so the button covers 290 to 329; visualRect mirrors that
// for right-to-left.
QRect AutoCompleteOptionDelegate::starRect(const QRect& rowRect,
                                           Qt::LayoutDirection direction) const {
    const QRect inner = rowRect.marginsRemoved(look_.padding);
    return QStyle::visualRect(direction, rowRect,
                              QRect(inner.right() - look_.starButtonWidth + 1, inner.top(),
                                    look_.starButtonWidth, inner.height()));
}

void AutoCompleteOptionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const ThemeData& theme = ThemeController::current();
    // The view paints its rows with one painter, so both ways out of this method must restore it.
    painter->save();
    const bool highlighted = highlightedRow_ && highlightedRow_() == index.row();
    if (highlighted || option.state.testFlag(QStyle::State_MouseOver)) {
        // The focus colour serves as hover colour too, so a highlighted row looks the same
        // under the pointer.
        QColor focus = theme.colorScheme.onSurface;
        focus.setAlphaF(0.12f);
        painter->fillRect(option.rect, focus);
    }
    const QRect star = starRect(option.rect, option.direction);
    QRect text = option.rect.marginsRemoved(look_.padding);
    // The title ends one pixel before the star button, and the ellipsis is worked out from this
    // narrowed width.
    if (look_.showStar) {
        if (option.direction == Qt::RightToLeft)
            text.setLeft(star.right() + 1);
        else
            text.setRight(star.left() - 1);
    }
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(
        text,
        WidgetX::leadingTextFlags(title, option.direction) | Qt::AlignVCenter | Qt::TextSingleLine,
        option.fontMetrics.elidedText(title, Qt::ElideRight, text.width()));
    if (!look_.showStar) {
        painter->restore();
        return;
    }
    const bool starred = index.data(AutoCompleteOptionModel::starredRole).toBool();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = Iconz::pixmap(starred ? Iconz::starFilled() : Iconz::star(),
                                       look_.starIconSize, theme.iconColor, ratio);
    const QSize iconSize(look_.starIconSize, look_.starIconSize);
    painter->drawPixmap(
        QRect(star.center() - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize), icon);
    painter->restore();
}

// Must stay the constant that AutoCompleteField::popupSize multiplies by the row count, or the
// pop-up would not fit its rows.
QSize AutoCompleteOptionDelegate::sizeHint(const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    return QSize(option.rect.width(), AutoCompleteField::rowHeight);
}

// Acts when the left button is released inside the row; other events return false and are left to
// the view. With the star switched off, its area counts as part of the row.
bool AutoCompleteOptionDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                             const QStyleOptionViewItem& option,
                                             const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    if (look_.showStar &&
        starRect(option.rect, option.direction).contains(mouse->position().toPoint()))
        Q_EMIT starPressed(index.row());
    else
        Q_EMIT rowPressed(index.row());
    return true;
}
