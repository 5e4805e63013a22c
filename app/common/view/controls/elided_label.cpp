/*
 * Keeps the full text beside the shown one and cuts it afresh whenever the text or width changes,
 * so widening brings letters back.
 */
#include "common/view/controls/elided_label.h"

#include "common/view/widget_x.h"

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Lets layouts shrink the label below its text's width.
    setMinimumWidth(10);
}

void ElidedLabel::setFullText(const QString& text) {
    full_ = text;
    setToolTip(WidgetX::plainToolTip(full_));
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(10, width())));
}
