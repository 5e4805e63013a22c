/*
 * Builds a picture card from stacked child widgets and keeps its look in step with hover and
 * focus. The constructor puts picture or shimmer, tint, play button and badge into a masked clip
 * widget, in that order from bottom to top, and places the caption below. Changes of hover and
 * focus go through refresh(), which shows or hides the play button and repaints the tint. The card
 * itself paints the background and border and turns clicks and the Return key into onTap.
 */
#include "common/view/cards/audio_card.h"

#include "common/view/cards/audio_card_bottom.h"
#include "common/view/cards/shimmer.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QToolButton>

namespace {

constexpr int kSide = 150;

// A widget mask works in whole pixels, so the rounded path is reduced to an integer polygon first.
QRegion roundedRegion(const QRect& r, int radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

// Tints the card over its children while it is hovered or focused.
class CardTint : public QWidget {
public:
    CardTint(AudioCard* card, QWidget* parent) : QWidget(parent), card_(card) {
        // The tint lies over the whole picture and would otherwise take the mouse events meant for
        // the widgets below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The state is read while painting, so a change needs only an update() of this widget.
        if (!card_->isTinted()) return;
        QPainter p(this);
        const bool light = ThemeDataX::isLight(ThemeController::current());
        // An alpha of 51 out of 255 is 20 %: black darkens a light theme, white lightens a dark
        // one.
        p.fillRect(rect(), light ? QColor(0, 0, 0, 51) : QColor(255, 255, 255, 51));
    }

private:
    AudioCard* card_;
};

}  // namespace

AudioCard::AudioCard(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The caption's height is read once, here: 50 for an AudioCardBottom, which makes the card 150
    // by 200.
    const int bottomHeight = params_.bottom ? params_.bottom->height() : 0;
    setFixedSize(kSide, kSide + bottomHeight);

    clip_ = new QWidget(this);
    // Inset by one pixel on each side so that the picture leaves the painted border free; the mask
    // rounds the children, which the card's own painting cannot clip.
    clip_->setGeometry(1, 1, kSide - 2, kSide - 2);
    clip_->setMask(roundedRegion(clip_->rect(), 10));
    if (params_.image) {
        // The new parent owns the picture from here on and deletes it with the card.
        params_.image->setParent(clip_);
        params_.image->setGeometry(clip_->rect());
    } else {
        const ThemeData& t = ThemeController::current();
        shimmer_ = new Shimmer(t.cardColor,
                               ColorX::scale(t.cardColor, ThemeDataX::isLight(t) ? -0.01 : 0.01), 0,
                               clip_);
        shimmer_->setGeometry(clip_->rect());
    }
    if (params_.onPlay) {
        play_ = new QToolButton(clip_);
        play_->setFixedSize(40, 40);
        play_->setFocusPolicy(Qt::NoFocus);
        play_->setIconSize(QSize(20, 20));
        play_->setIcon(Iconz::icon(params_.playIcon.value_or(Iconz::playFilled()), Qt::black));
        play_->setStyleSheet(
            QStringLiteral("QToolButton { background: white; border-radius: 20px; border: none; }"
                           "QToolButton:hover { background: %1; }")
                .arg(ThemeController::current().colorScheme.primary.name()));
        // Ten pixels from the right and bottom edges: 148 - 10 - 40 puts the button at 98, 98.
        play_->move(clip_->width() - 10 - play_->width(), clip_->height() - 10 - play_->height());
        connect(play_, &QToolButton::clicked, this, [this] {
            if (params_.onPlay) params_.onPlay();
        });
    }
    if (params_.vignette) {
        params_.vignette->setParent(clip_);
        params_.vignette->move(clip_->width() - params_.vignette->width(), 0);
    }
    tint_ = new CardTint(this, clip_);
    tint_->setGeometry(clip_->rect());
    // The order of these raises matters: the tint goes over the picture, then play button and
    // badge go over the tint, so they stay untinted.
    tint_->raise();
    if (play_) play_->raise();
    if (params_.vignette) params_.vignette->raise();
    if (params_.bottom) {
        params_.bottom->setParent(this);
        params_.bottom->move(0, kSide);
    }
    refresh();
}

bool AudioCard::playButtonVisible() const {
    // isHidden() tells what refresh() has set, even while the card is not on screen; isVisible()
    // would then be false.
    return play_ && !play_->isHidden();
}

void AudioCard::refresh() {
    // Focus alone tints the card but does not bring up the play button.
    if (play_) play_->setVisible(hover_.hovered() || params_.showPlayButton);
    tint_->update();
}
void AudioCard::focusInEvent(QFocusEvent*) {
    focused_ = true;
    refresh();
}
void AudioCard::focusOutEvent(QFocusEvent*) {
    focused_ = false;
    refresh();
}

void AudioCard::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release over the picture counts: one at y = 170, on the caption, does nothing, nor
    // does one after dragging off the card.
    if (event->button() == Qt::LeftButton &&
        QRect(0, 0, kSide, kSide).contains(event->position().toPoint()) && params_.onTap) {
        params_.onTap();
    }
}

void AudioCard::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && params_.onTap) {
        params_.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AudioCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeData& t = ThemeController::current();
    const bool light = ThemeDataX::isLight(t);
    // The half pixel offset centres the one pixel pen on a pixel row, which keeps the straight
    // edges sharp.
    const QRectF card(0.5, 0.5, kSide - 1, kSide - 1);
    QPainterPath path;
    path.addRoundedRect(card, 12, 12);
    p.fillPath(path, t.cardColor);
    p.setPen(QPen(
        light ? ColorX::withAlpha(t.colorScheme.onSurface, 0.05) : QColor(255, 255, 255, 1), 1));
    p.drawPath(path);
}
