/*
 * Helpers that make Qt show text literally and keep popups inside their window. For a popup, a
 * filter object owned by it waits for the show event, asks a callback for the anchor in global
 * coordinates and moves the popup to the position computed from it.
 */
#include "common/view/widget_x.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

void WidgetX::applyTextStyle(QWidget* widget, const TextStyle& style) {
    widget->setFont(style.font());
    if (style.color.isValid()) {
        QPalette p = widget->palette();
        p.setColor(QPalette::WindowText, style.color);
        p.setColor(QPalette::Text, style.color);
        widget->setPalette(p);
    }
}

QString WidgetX::actionText(const QString& text) {
    QString out = text;
    // Qt takes a single & as a mnemonic marker, so "A & B" becomes "A && B" to show one.
    return out.replace(u'&', QStringLiteral("&&"));
}

QString WidgetX::plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    // Escaping shows tags as typed; pre-wrap keeps the spaces and line breaks that rich text would
    // collapse.
    return u"<p style=\"white-space:pre-wrap\">"_s + text.toHtmlEscaped() + u"</p>"_s;
}

QLabel* WidgetX::plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    label->setText(text);
    return label;
}

int WidgetX::leadingTextFlags(const QString& text, Qt::LayoutDirection direction) {
    const int side = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // The side follows the layout but the reading order follows the text; AlignAbsolute stops Qt
    // from mirroring the side again.
    const int order = text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    return side | Qt::AlignAbsolute | order;
}

QPoint WidgetX::popupPosition(const QRect& anchor, const QSize& size, const QRect& window,
                              Qt::LayoutDirection direction) {
    const int leading =
        direction == Qt::RightToLeft ? anchor.right() + 1 - size.width() : anchor.left();
    // The outer max wins, so a popup wider than the window starts at its left edge.
    const int x = std::max(window.left(), std::min(leading, window.right() + 1 - size.width()));
    const int below = anchor.bottom() + 1;
    const int above = anchor.top() - size.height();
    int y = below;
    // In a window spanning y 0 to 599, a popup 200 high under an anchor at 500 to 539 would end at
    // 740, so it goes above, at 300.
    if (below + size.height() > window.bottom() + 1)
        y = above >= window.top() ? above
                                  : std::max(window.top(), window.bottom() + 1 - size.height());
    return {x, y};
}

namespace {

// Moves its popup into the window each time the popup shows.
class PopupPlacer : public QObject {
public:
    PopupPlacer(QWidget* popup, QWidget* context, std::function<QRect()> anchor)
        : QObject(popup), popup_(popup), context_(context), anchor_(std::move(anchor)) {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == popup_ && event->type() == QEvent::Show && context_) {
            const QWidget* window = context_->window();
            const QRect frame(window->mapToGlobal(QPoint()), window->size());
            popup_->move(WidgetX::popupPosition(anchor_(), popup_->size(), frame,
                                                popup_->layoutDirection()));
        }
        // False lets the popup still handle its own show event.
        return false;
    }

private:
    QWidget* popup_;
    // Becomes null if the context is destroyed first; the popup is then not moved.
    QPointer<QWidget> context_;
    std::function<QRect()> anchor_;
};

}  // namespace

void WidgetX::keepPopupInWindow(QWidget* popup, QWidget* context, std::function<QRect()> anchor) {
    // The popup is the parent and deletes the placer with itself.
    new PopupPlacer(popup, context, std::move(anchor));
}

void WidgetX::keepPopupInWindow(QWidget* popup, QWidget* anchor) {
    QPointer<QWidget> guard(anchor);
    // Runs at each show, so an anchor that has moved is found at its new place.
    keepPopupInWindow(popup, anchor, [guard] {
        return guard ? QRect(guard->mapToGlobal(QPoint()), guard->size()) : QRect();
    });
}
