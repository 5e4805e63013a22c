/*
 * The gaps are the layout's margins, 10 above and `bottom` below, around one frame line.
 */
#include "common/view/frame/spaced_divider.h"

#include <QFrame>
#include <QVBoxLayout>

SpacedDivider::SpacedDivider(int bottom, QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 10, 0, bottom);
    auto* line = new QFrame(this);
    line->setProperty("divider", true);
    col->addWidget(line);
}
