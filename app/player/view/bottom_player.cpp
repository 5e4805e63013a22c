/*
 * Three watched values, the current audio, whether it is a video and full-window mode, decide
 * whether the bar shows. Each watcher stores its value in a field and calls refresh(), which sets
 * the height and the track's visibility and keeps, replaces or drops the row. The bar collapses to
 * zero height and does not hide itself. Its resize, show and hide events tell the toasts how much
 * room it takes.
 */
#include "player/view/bottom_player.h"

#include "common/view/build_context_x.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/is_video_manager.h"
#include "player/view/bottom_player_row.h"
#include "player/view/player_track.h"

#include <QVBoxLayout>

BottomPlayer::BottomPlayer(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    track_ = new PlayerTrack(scope, true, true, this);
    column->addWidget(track_);
    // state() gives the starting value and the callback brings later ones; all three fields are
    // filled before the constructor's own refresh().
    fullWindow_ = scope
                      .watch(fullWindowModeManagerProvider, this,
                             [this](bool on) {
                                 fullWindow_ = on;
                                 refresh();
                             })
                      .state();
    audio_ = scope
                 .watch(currentAudioManagerProvider, this,
                        [this](const std::optional<Audio>& audio) {
                            audio_ = audio;
                            refresh();
                        })
                 .state();
    isVideo_ = scope
                   .watch(isVideoManagerProvider, this,
                          [this](bool video) {
                              isVideo_ = video;
                              refresh();
                          })
                   .state();
    refresh();
}

// Toasts float above the bar while it is there.
void BottomPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) BuildContextX::setToastBottomInset(this, height());
}

void BottomPlayer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    BuildContextX::setToastBottomInset(this, height());
}

void BottomPlayer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    BuildContextX::setToastBottomInset(this, 0);
}

void BottomPlayer::refresh() {
    // Full-window mode alone does not remove the bar: with a plain audio it stays, with a video it
    // goes.
    shown_ = audio_.has_value() && !(isVideo_ && fullWindow_);
    setFixedHeight(shown_ ? barHeight : 0);
    track_->setVisible(shown_);
    if (!shown_) {
        dropRow();
        return;
    }
    // The row is kept while it shows the same audio in the same modes; its views follow
    // their own managers.
    if (row_ && row_->audio() == *audio_ && row_->isVideo() == isVideo_ &&
        row_->isFullWindow() == fullWindow_)
        return;
    dropRow();
    row_ = new BottomPlayerRow(scope_, *audio_, isVideo_, true, fullWindow_, this);
    layout()->addWidget(row_);
    row_->show();
}

void BottomPlayer::dropRow() {
    // Later: the change may come from a press on one of the row's own buttons.
    if (!row_) return;
    // Hidden and out of the layout at once, or the old row would share the bar with its successor
    // until it is deleted.
    row_->hide();
    layout()->removeWidget(row_);
    row_->deleteLater();
    // Cleared by hand, since the QPointer stays set until the row is really deleted.
    row_ = nullptr;
}
