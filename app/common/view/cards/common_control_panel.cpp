#include "common/view/cards/common_control_panel.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

CommonControlPanel::CommonControlPanel(QList<QWidget*> labels, QList<bool> isSelected,
                                       std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    back_ = new QToolButton(this);
    back_->setIcon(Iconz::icon(Iconz::goBack()));
    back_->setAutoRaise(true);
    next_ = new QToolButton(this);
    next_->setIcon(Iconz::icon(Iconz::goNext()));
    next_->setAutoRaise(true);

    auto* strip = new QWidget;
    auto* chipsRow = new QHBoxLayout(strip);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    chipsRow->setSpacing(10);
    for (int i = 0; i < labels.size(); ++i) {
        auto* chip = new QPushButton(strip);
        chip->setCheckable(true);
        chip->setChecked(i < isSelected.size() && isSelected[i]);
        chip->setFixedHeight(34);
        chip->setProperty("chip", true);
        auto* inner = new QHBoxLayout(chip);
        inner->setContentsMargins(12, 0, 12, 0);
        labels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(labels[i]);
        chip->setMinimumWidth(labels[i]->sizeHint().width() + 24);
        connect(chip, &QPushButton::clicked, this, [chip, i, onSelected, checked = chip->isChecked()] {
            chip->setChecked(checked);  // the caller's state decides
            if (onSelected) onSelected(i);
        });
        chipsRow->addWidget(chip);
        chips_ << chip;
    }
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(strip);
    scroll_->setWidgetResizable(false);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setFixedHeight(36);
    strip->adjustSize();

    row->addWidget(back_);
    row->addWidget(scroll_, 1);
    row->addWidget(next_);
    connect(back_, &QToolButton::clicked, this, [this] { scrollBy(-100); });
    connect(next_, &QToolButton::clicked, this, [this] { scrollBy(100); });
    refreshArrows();
}

bool CommonControlPanel::arrowsShown() const { return !back_->isHidden(); }

void CommonControlPanel::scrollBy(int delta) {
    QScrollBar* bar = scroll_->horizontalScrollBar();
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InBounce);
    animation->setStartValue(bar->value());
    animation->setEndValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CommonControlPanel::refreshArrows() {
    const bool overflow = scroll_->widget()->sizeHint().width() > scroll_->viewport()->width() + 1 &&
                          scroll_->viewport()->width() > 0;
    back_->setVisible(overflow);
    next_->setVisible(overflow);
}

void CommonControlPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshArrows();
}
