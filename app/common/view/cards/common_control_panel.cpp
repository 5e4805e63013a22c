#include "common/view/cards/common_control_panel.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"

#include <QEvent>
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
    chipsRow->addStretch(1);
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
        connect(chip, &QPushButton::clicked, this, [this, chip, i, onSelected] {
            chip->setChecked(selected_.value(i));  // the caller's state decides
            if (onSelected) onSelected(i);
        });
        chipsRow->addWidget(chip);
        chips_ << chip;
        labels_ << labels[i];
        selected_ << chip->isChecked();
    }
    chipsRow->addStretch(1);
    scroll_ = new QScrollArea(this);
    // Resizable: the strip is as wide as the view, centring the chips, and never narrower
    // than the chips need, which is when the arrows scroll it.
    scroll_->setWidget(strip);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for Tab: the chips in it are.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFixedHeight(36);
    // The chips' sizes are only final once the theme has polished them.
    strip->installEventFilter(this);

    row->addWidget(back_);
    row->addWidget(scroll_, 1);
    row->addWidget(next_);
    connect(back_, &QToolButton::clicked, this, [this] { scrollBy(-100); });
    connect(next_, &QToolButton::clicked, this, [this] { scrollBy(100); });
    refreshArrows();
}

bool CommonControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest) {
        // The chips' widths changed: so did the width the panel asks for.
        updateGeometry();
        refreshArrows();
    }
    return QWidget::eventFilter(watched, event);
}

void CommonControlPanel::setSelected(const QList<bool>& isSelected) {
    for (int i = 0; i < chips_.size(); ++i) {
        selected_[i] = isSelected.value(i);
        chips_[i]->setChecked(selected_[i]);
    }
}

void CommonControlPanel::refitChips() {
    for (int i = 0; i < chips_.size(); ++i)
        chips_[i]->setMinimumWidth(labels_[i]->sizeHint().width() + 24);
}

int CommonControlPanel::chipsWidth() const {
    return scroll_->widget()->minimumSizeHint().width();
}

int CommonControlPanel::arrowsWidth() const {
    return back_->sizeHint().width() + next_->sizeHint().width();
}

// The panel asks for the chips' full width, with or without arrows, so that showing or
// hiding them never changes the width its parent gives it.
QSize CommonControlPanel::sizeHint() const {
    return {chipsWidth(), scroll_->height()};
}

QSize CommonControlPanel::minimumSizeHint() const {
    return {std::min(chipsWidth(), arrowsWidth() + 40), scroll_->height()};
}

bool CommonControlPanel::arrowsShown() const {
    return !back_->isHidden();
}

void CommonControlPanel::scrollBy(int delta) {
    QScrollBar* bar = scroll_->horizontalScrollBar();
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InBounce);
    animation->setStartValue(bar->value());
    animation->setEndValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool CommonControlPanel::overflows(int panelWidth, int chipsWidth) {
    return panelWidth > 0 && chipsWidth > panelWidth;
}

// A function of the panel's width and the chips' width only: the arrows' own width never
// counts, so showing them cannot make them unnecessary.
void CommonControlPanel::refreshArrows() {
    const bool overflow = overflows(width(), chipsWidth());
    if (overflow == !back_->isHidden()) return;
    back_->setVisible(overflow);
    next_->setVisible(overflow);
}

void CommonControlPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshArrows();
}
