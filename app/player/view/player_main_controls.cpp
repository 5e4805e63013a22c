/*
 * Builds the row of playback buttons around the play button, chosen by the type of the current
 * audio and by whether the queue holds more than one entry. Watches on these two and on a theme
 * setting update the fields and call scheduleRebuild(), which queues a single rebuild(). That
 * throws the old buttons away and makes the whole row anew from the fields, so the fields must be
 * up to date before it runs.
 */
#include "player/view/player_main_controls.h"

#include "common/data/preference_keys.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/queue_manager.h"
#include "player/view/play_button.h"
#include "player/view/player_view_slots.h"
#include "player/view/playlist_mode_button.h"
#include "player/view/seek_button.h"
#include "player/view/shuffle_button.h"
#include "settings/manager/settings_manager.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// No audio gives no type, which matches none of the type-specific buttons in rebuild().
std::optional<AudioType> typeOf(const std::optional<Audio>& audio) {
    return audio ? std::optional(audio->audioType()) : std::nullopt;
}

}  // namespace

PlayerMainControls::PlayerMainControls(StateScope& scope, bool active,
                                       std::optional<QColor> iconColor,
                                       std::optional<QColor> avatarColor, bool avatarPlayButton,
                                       QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      active_(active),
      iconColor_(iconColor),
      avatarColor_(avatarColor),
      avatarPlayButton_(avatarPlayButton),
      row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    // Only the type of the audio and the length of the queue decide the row.
    typeWatch_ = scope.select(currentAudioManagerProvider, typeOf,
                              [this](const std::optional<AudioType>& type) {
                                  type_ = type;
                                  scheduleRebuild();
                              });
    type_ = typeOf(scope.read(currentAudioManagerProvider).state());
    // With none or one entry there is nothing to skip to. A queue growing from 5 to 6 entries
    // leaves this value true, so the row need not change.
    const auto many = [](const Queue& queue) { return queue.audios().size() > 1; };
    queueWatch_ = scope.select(queueManagerProvider, many, [this](bool value) {
        manyInQueue_ = value;
        scheduleRebuild();
    });
    manyInQueue_ = many(scope.read(queueManagerProvider).state());
    // A setting that was never stored counts as off. The value only affects the diameter of the
    // avatar play button.
    verdel_ = scope
                  .watch(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme), this,
                         [this](const std::optional<bool>& on) {
                             verdel_ = on.value_or(false);
                             scheduleRebuild();
                         })
                  .state()
                  .value_or(false);
    // The first build is direct, not queued, so the row is complete when the constructor returns.
    rebuild();
}

// A given colour wins even while the controls are inactive; the theme's disabled colour applies
// only without one.
QColor PlayerMainControls::rowIconColor() const {
    if (iconColor_) return *iconColor_;
    const ThemeData& theme = ThemeController::current();
    return active_ ? theme.colorScheme.onSurface : theme.disabledColor;
}

QColor PlayerMainControls::playColor() const {
    if (iconColor_) return *iconColor_;
    const ThemeData& theme = ThemeController::current();
    if (!active_) return theme.disabledColor;
    // The opposite of the default avatar background in rebuild(): a light theme has a black circle
    // and therefore a white glyph.
    return ThemeDataX::isLight(theme) ? QColor(Qt::white) : QColor(Qt::black);
}

void PlayerMainControls::scheduleRebuild() {
    // Later: the change may come from a press on one of the buttons about to be replaced.
    if (rebuildPending_) return;
    // Further changes before the event loop turns are covered by the rebuild already queued: a
    // switch from a station to a song may alter both type and queue, yet the row is built once.
    // With this widget as context, the queued call is dropped if the widget is destroyed first.
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void PlayerMainControls::rebuild() {
    // Cleared first, so that a change reported during the build queues another one.
    rebuildPending_ = false;
    // Deleting a widget also removes its item from the layout. What remains are the two stretches,
    // which the loop below takes out; otherwise they would pile up with each rebuild.
    for (QWidget* w : std::as_const(controls_)) delete w;
    controls_.clear();
    while (row_->count() > 0) delete row_->takeAt(0);

    const auto& l10n = AppLocalizations::of();
    const ThemeData& theme = ThemeController::current();
    const QColor icons = rowIconColor();
    const bool local = type_ == AudioType::local;
    // A local song has the skip buttons even when it is alone in the queue; other audio needs a
    // second entry.
    const bool showSkips = local || manyInQueue_;

    const auto skip = [&](bool next) {
        auto* b = new PlayerIconButton(this);
        b->setCheckable(false);
        b->setGlyph(next ? Iconz::skipForward() : Iconz::skipBackward(), icons);
        b->setToolTip(next ? l10n.next() : l10n.back());
        // Forward needs another entry, back does not: a single local song shows both buttons with
        // only back enabled.
        b->setEnabled(next ? active_ && manyInQueue_ : active_);
        // The action outlives this call, so it captures the flag by value, unlike the enclosing
        // lambda, which uses references to locals.
        b->setAction([this, next] {
            auto& queue = scope_.read(queueManagerProvider);
            detachLogged(next ? queue.playNext() : queue.playPrevious(), u"PlayerMainControls"_s);
        });
        return b;
    };

    // From here the buttons are appended in their order on screen. A local song gives shuffle,
    // back, play, next and playlist mode; a podcast alone in the queue gives seek, play, seek;
    // with no audio and an empty queue only play remains.
    if (type_ == AudioType::local) {
        controls_ << new ShuffleButton(scope_, active_, icons, this);
    } else if (type_ == AudioType::podcast) {
        controls_ << new SeekButton(scope_, active_, false, icons, this);
    } else if (type_ == AudioType::radio) {
        auto* live = new PlayerIconButton(this);
        live->setCheckable(false);
        live->setGlyph(Iconz::refresh(), icons);
        live->setToolTip(l10n.skipToLivStream());
        live->setEnabled(active_);
        // For a station this press makes the same playNext() call as the forward skip button.
        live->setAction([this] {
            detachLogged(scope_.read(queueManagerProvider).playNext(), u"PlayerMainControls"_s);
        });
        controls_ << live;
    }
    if (showSkips) controls_ << skip(false);
    std::optional<PlayButton::Avatar> avatar;
    if (avatarPlayButton_) {
        const QColor background = avatarColor_.value_or(
            ThemeDataX::isLight(theme) ? QColor(Qt::black) : QColor(Qt::white));
        // The theme supplies a radius while the avatar wants a diameter: a radius of 20 makes a
        // button 40 wide.
        avatar = PlayButton::Avatar{background, 2 * ThemeDataX::bigAvatarButtonRadius(verdel_)};
    }
    controls_ << new PlayButton(scope_, active_, playColor(), avatar, this);
    if (showSkips) controls_ << skip(true);
    if (type_ == AudioType::local) {
        controls_ << new PlaylistModeButton(scope_, active_, icons, this);
    } else if (type_ == AudioType::podcast) {
        controls_ << new SeekButton(scope_, active_, true, icons, this);
    } else if (type_ == AudioType::radio) {
        const auto& factory = PlayerViewSlots::of(scope_.services()).nextStationButton;
        // The factory may be unset or return null; in both cases the row simply ends without this
        // button.
        if (QWidget* next = factory ? factory(icons, active_, this) : nullptr) controls_ << next;
    }

    // Equal stretches on both sides keep the buttons centred, however many there are.
    row_->addStretch();
    for (QWidget* w : std::as_const(controls_)) row_->addWidget(w, 0, Qt::AlignVCenter);
    row_->addStretch();
}
