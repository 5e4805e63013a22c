/*
 * Puts a ready-made panel into an inner bar, between two stretches that keep it centred, and fills
 * the strip behind it with the theme's background as read at each paint.
 */
#include "common/view/cards/sliver_audio_page_control_panel.h"

#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QVBoxLayout>

SliverAudioPageControlPanel::SliverAudioPageControlPanel(QWidget* controlPanel, QWidget* parent)
    : QWidget(parent), panel_(controlPanel) {
    setFixedHeight(80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 10);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(70);
    auto* inner = new QHBoxLayout(bar);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addStretch();
    // From here the bar owns the panel and deletes it with itself; the panel must not be null.
    panel_->setParent(bar);
    inner->addWidget(panel_);
    inner->addStretch();
    layout->addWidget(bar);
}

void SliverAudioPageControlPanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ThemeController::current().scaffoldBackground);
}
