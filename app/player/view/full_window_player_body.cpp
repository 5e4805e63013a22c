/*
 * Arranges the picture column and the explorer by the window's width, either side by side or with
 * the picture inside the explorer. Construction, resizing and showing all end in relayout(), which
 * builds new content only when the width crosses the breakpoint and otherwise just renews the
 * explorer's height limit. The constructor sets the layout first, since build() adds the content
 * to it.
 */
#include "player/view/full_window_player_body.h"

#include "common/view/theme/theme_controller.h"
#include "player/view/full_window_player_image.h"
#include "player/view/player_explorer.h"
#include "player/view/player_title_and_artist.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FullWindowPlayerBody::FullWindowPlayerBody(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    relayout();
}

void FullWindowPlayerBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// During construction the widget may not sit in its final window yet, so the width is looked at
// again once it is shown.
void FullWindowPlayerBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
}

void FullWindowPlayerBody::relayout() {
    // Decided by the window's width, not the body's.
    const bool wide = window()->width() > breakpoint;
    // An empty wide_ equals neither true nor false, so the first call builds in any case. A width
    // of 1000 is still narrow, 1001 is wide.
    if (wide_ != wide) build(wide);
    if (wide && explorer_) explorer_->setMaximumHeight(int(window()->height() * 0.7));
}

QWidget* FullWindowPlayerBody::pictureColumn(QWidget* parent) const {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(new FullWindowPlayerImage(scope_, column), 0, Qt::AlignHCenter);
    layout->addWidget(new PlayerTitleAndArtist(scope_, PlayerPosition::fullWindow, column));
    return column;
}

void FullWindowPlayerBody::build(bool wide) {
    wide_ = wide;
    // The explorer goes with the content in both arrangements: it is a child of it when wide and
    // the same widget when narrow. Its QPointer then turns null by itself.
    delete content_;
    const QColor onSurface = ThemeController::current().colorScheme.onSurface;
    if (wide) {
        content_ = new QWidget(this);
        auto* outer = new QVBoxLayout(content_);
        outer->setContentsMargins(0, 0, 0, 60);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addStretch(1);
        auto* picture = pictureColumn(content_);
        picture->setFixedWidth(500);
        row->addWidget(picture, 0, Qt::AlignVCenter);
        explorer_ = new PlayerExplorer(scope_, onSurface, nullptr, content_);
        explorer_->setFixedWidth(500);
        // A window 800 high allows the explorer 560; relayout() renews this when the height
        // changes without a rebuild.
        explorer_->setMaximumHeight(int(window()->height() * 0.7));
        row->addWidget(explorer_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        outer->addLayout(row, 1);
    } else {
        auto* arts = new QWidget;
        auto* artsLayout = new QVBoxLayout(arts);
        artsLayout->addStretch(1);
        // As wide as the tab up to the wide layout's column, so the title has room.
        auto* column = pictureColumn(arts);
        column->setMaximumWidth(500);
        artsLayout->addWidget(column);
        artsLayout->addStretch(1);
        explorer_ = new PlayerExplorer(scope_, onSurface, arts, this);
        content_ = explorer_;
    }
    layout()->addWidget(content_);
    content_->show();
}
