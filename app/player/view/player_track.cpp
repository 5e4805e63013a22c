/*
 * Turns player state into the picture of the position track. The constructor builds two pages in a
 * stack, the slider row and the live bar, then fills input_ from the managers. Later changes go
 * into input_ as well, and refresh() recomputes track_ from the whole of input_ through
 * PlayerTrackRules before it updates the widgets. A seek goes the other way: from the slider to
 * the position manager, whose next position comes back through the watch.
 */
#include "player/view/player_track.h"

#include "common/view/controls/linear_progress.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/buffer_manager.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/duration_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/position_manager.h"
#include "player/view/track_slider.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

using namespace Qt::StringLiterals;

namespace {

// Makes one time text of fixed height; its width is left to refresh(), which sets it from the time
// shown.
QLabel* timeLabel(Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Digits of equal width, so the text does not jitter every second.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFixedHeight(15);
    return label;
}

}  // namespace

PlayerTrack::PlayerTrack(StateScope& scope, bool bottomPlayer, bool active, QWidget* parent)
    : QWidget(parent), bottomPlayer_(bottomPlayer) {
    // Set here and nowhere else, so a track made inactive stays so: it cannot be seeked and its
    // time texts keep the disabled colour.
    input_.active = active;
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    sliderRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(sliderRow_);
    row->setSpacing(0);
    slider_ = new TrackSlider(sliderRow_);
    slider_->setLook(bottomPlayer ? 4 : 5, bottomPlayer ? 0 : 8, !bottomPlayer);
    // The lambda keeps a reference to the scope, so the scope must outlive the slider.
    slider_->setOnSeek([this, &scope](qint64 seconds) {
        // Checks the track of the last refresh(). When it is not seekable the slider runs from 0
        // to 1, and its value would be no real position.
        if (!track_.seekable) return;
        detachLogged(scope.read(positionManagerProvider).seek(std::chrono::seconds(seconds)),
                     u"PlayerTrack"_s);
    });
    if (bottomPlayer) {
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(slider_);
    } else {
        // Margin and label need 3 + 15 = 18 pixels, which fits the fixed height of 20 set below.
        row->setContentsMargins(0, 3, 0, 0);
        positionLabel_ = timeLabel(Qt::AlignLeft, sliderRow_);
        durationLabel_ = timeLabel(Qt::AlignRight, sliderRow_);
        row->addWidget(positionLabel_);
        // The stretch gives the slider the width that the two texts leave over.
        row->addWidget(slider_, 1);
        row->addWidget(durationLabel_);
    }
    // Must be added before the live page: refresh() picks the pages by index, 0 for the slider row
    // and 1 for the live bar.
    stack_->addWidget(sliderRow_);

    auto* liveHolder = new QWidget(this);
    auto* liveLayout = new QVBoxLayout(liveHolder);
    liveLayout->setContentsMargins(bottomPlayer ? QMargins() : QMargins(7, 3, 7, 0));
    live_ = new LinearProgress(liveHolder);
    live_->setMinHeight(bottomPlayer ? 4 : 5);
    liveLayout->addWidget(live_);
    // Takes up the height left over, so the bar stays at the top of its page.
    liveLayout->addStretch();
    stack_->addWidget(liveHolder);

    // The state() of each watch gives the starting value and the callback the later ones. The
    // starting values go straight into input_, and the refresh() at the end of the constructor
    // draws them together.
    input_.playing = scope
                         .watch(playPauseManagerProvider, this,
                                [this](bool v) {
                                    input_.playing = v;
                                    refresh();
                                })
                         .state();
    input_.position = scope
                          .watch(positionManagerProvider, this,
                                 [this](const std::optional<Duration>& v) {
                                     input_.position = v;
                                     refresh();
                                 })
                          .state();
    input_.buffer = scope
                        .watch(bufferManagerProvider, this,
                               [this](const std::optional<Duration>& v) {
                                   input_.buffer = v;
                                   refresh();
                               })
                        .state();
    input_.duration = scope
                          .watch(durationManagerProvider, this,
                                 [this](const std::optional<Duration>& v) {
                                     input_.duration = v;
                                     refresh();
                                 })
                          .state();
    // Only the type of the current audio matters here.
    auto typeOf = [](const std::optional<Audio>& audio) {
        return audio ? std::optional(audio->audioType()) : std::nullopt;
    };
    // Kept in a member because the subscription is returned to us; the starting type is read
    // separately below through the same typeOf, so both paths agree on "no audio" being nullopt.
    typeWatch_ = scope.select(currentAudioManagerProvider, typeOf,
                              [this](const std::optional<AudioType>& type) {
                                  input_.audioType = type;
                                  refresh();
                              });
    input_.audioType = typeOf(scope.read(currentAudioManagerProvider).state());
    setFixedHeight(bottomPlayer ? 4 : 20);
    refresh();
}

// Runs on a change of any watched value and of the palette, so colours are read from the current
// theme each time. Safe to repeat: it sets everything from input_ and the theme and adds nothing
// to earlier results.
void PlayerTrack::refresh() {
    const ThemeData& theme = ThemeController::current();
    track_ = PlayerTrackRules::track(input_);
    const QColor onSurface = theme.colorScheme.onSurface;
    live_->setColor(ColorX::withAlpha(onSurface, 0.8));
    live_->setBackgroundColor(ColorX::withAlpha(onSurface, 0.4));
    stack_->setCurrentIndex(track_.liveIndicator ? 1 : 0);
    // Uses the rules' results as they are. A track that cannot be seeked gets maximum 1 and value
    // 0, an empty bar.
    slider_->setRange(track_.maximum, track_.value, track_.buffer);
    slider_->setEnabled(track_.seekable);
    slider_->setToolTip(track_.toolTip);
    // Both labels are made together outside the bottom bar and stay null in it, so one test covers
    // both.
    if (positionLabel_) {
        const QColor text = input_.active ? onSurface : theme.disabledColor;
        const QString style = u"color: %1;"_s.arg(ColorX::css(text));
        positionLabel_->setStyleSheet(style);
        durationLabel_->setStyleSheet(style);
        positionLabel_->setText(PlayerTrackRules::formatted(input_.position));
        durationLabel_->setText(PlayerTrackRules::formatted(input_.duration));
        // Each label gets its own width: with the position at 59:59 and the duration at one hour,
        // the position takes 40 and the duration 60.
        positionLabel_->setFixedWidth(PlayerTrackRules::labelWidth(input_.position));
        durationLabel_->setFixedWidth(PlayerTrackRules::labelWidth(input_.duration));
    }
}
