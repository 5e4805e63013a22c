/*
 * An expanding widget claims the free space, and its layout keeps a progress indicator of 36 by 36
 * in the middle.
 */
#include "common/view/frame/sliver_fill_remaining_progress.h"

#include "common/view/controls/progress.h"

#include <QVBoxLayout>

SliverFillRemainingProgress::SliverFillRemainingProgress(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* col = new QVBoxLayout(this);
    auto* progress = new Progress(this);
    progress->setStrokeWidth(3);
    progress->setFixedSize(36, 36);
    col->addWidget(progress, 0, Qt::AlignCenter);
}
