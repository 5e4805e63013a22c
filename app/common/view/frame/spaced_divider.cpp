#include "common/view/frame/spaced_divider.h"

#include "common/view/controls/progress.h"

#include <QFrame>
#include <QVBoxLayout>

SpacedDivider::SpacedDivider(int bottom, QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 10, 0, bottom);
    auto* line = new QFrame(this);
    line->setProperty("divider", true);
    col->addWidget(line);
}

FillRemainingProgress::FillRemainingProgress(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* col = new QVBoxLayout(this);
    auto* progress = new Progress(this);
    progress->setStrokeWidth(3);
    progress->setFixedSize(36, 36);
    col->addWidget(progress, 0, Qt::AlignCenter);
}
