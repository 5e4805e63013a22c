/*
 * Chooses one small widget for a page from what plays, whether the page is selected, the animation
 * setting and the library's loading state. Every watched change leads to refresh(), which reads
 * the states afresh, asks kindFor() for the kind and swaps the widget only if the kind differs.
 * drawIcon() fills the label kinds and also runs on a palette change, so their colours follow the
 * theme without a new widget.
 */
#include "player/view/main_page_icon.h"

#include "common/data/audio_type_icons.h"
#include "common/data/preference_keys.h"
#include "common/navigation/shell_pages.h"
#include "common/view/controls/active_audio_signal_indicator.h"
#include "common/view/controls/progress.h"
#include "common/view/icons/iconz.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "settings/manager/settings_manager.h"

#include <QHBoxLayout>
#include <QLabel>

// The order of the checks sets the precedence: for the library, loading wins over playing, and
// playing over selection. With animations off and its own audio playing, a selected library page
// gets selectedIcon, while a selected radio page gets playFilled.
MainPageIcon::Kind MainPageIcon::kindFor(AudioType type, bool selected, bool playing,
                                         std::optional<AudioType> current, bool moreAnimations,
                                         bool libraryLoading) {
    // An empty current equals no type, so without an audio no page counts as playing.
    const bool thisPlays = playing && current == type;
    if (type == AudioType::local) {
        if (libraryLoading) return Kind::progress;
        if (moreAnimations && thisPlays) return Kind::indicator;
        return selected ? Kind::selectedIcon : Kind::icon;
    }
    if (thisPlays) return moreAnimations ? Kind::indicator : Kind::playFilled;
    return selected ? Kind::selectedIcon : Kind::icon;
}

MainPageIcon::MainPageIcon(StateScope& scope, bool selected, AudioType type, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      selected_(selected),
      type_(type),
      layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 4, 0);
    scope.watch(currentAudioManagerProvider, this, [this] { refresh(); });
    scope.watch(playPauseManagerProvider, this, [this] { refresh(); });
    scope.watch(settingsBoolManagerProvider(PreferenceKeys::useMoreAnimations), this,
                [this] { refresh(); });
    // Other pages leave library_ null, which refresh() takes as not loading.
    if (type_ == AudioType::local) {
        auto live =
            ShellPages::in(scope.services()).libraryLoading.watch(scope, [this] { refresh(); });
        // The shared pointer to void remembers how to destroy the Live object while the header
        // need not know its type. The cast in refresh() has to name exactly this type.
        library_ = std::make_shared<MasterSource::Live>(std::move(live));
    }
    refresh();
}

void MainPageIcon::drawIcon() {
    auto* label = qobject_cast<QLabel*>(shown_);
    // A palette change can arrive while the ring or the indicator is shown, or before the first
    // refresh(); there is no label to draw on then.
    if (!label) return;
    if (kind_ == Kind::playFilled) {
        // This icon takes the palette's highlight colour, so it too has to be drawn again when the
        // palette changes.
        label->setPixmap(
            Iconz::pixmap(Iconz::playFilled(), 20, palette().color(QPalette::Highlight)));
        return;
    }
    const QIcon icon =
        type_ == AudioType::local
            ? Iconz::icon(kind_ == Kind::selectedIcon ? Iconz::localAudioFilled()
                                                      : Iconz::localAudio())
            : (kind_ == Kind::selectedIcon ? selectedIconData(type_) : iconData(type_));
    // A pixmap keeps the colour of the moment it is drawn: drawn again on every theme switch.
    label->setPixmap(icon.pixmap(20, 20));
}

void MainPageIcon::refresh() {
    StateScope& scope = scope_;
    const std::optional<Audio>& audio = scope.read(currentAudioManagerProvider).state();
    const std::optional<AudioType> current =
        audio ? std::optional(audio->audioType()) : std::nullopt;
    const bool playing = scope.read(playPauseManagerProvider).state();
    const bool animations =
        scope.read(settingsBoolManagerProvider(PreferenceKeys::useMoreAnimations))
            .state()
            .value_or(false);
    const bool loading =
        library_ && static_cast<MasterSource::Live*>(library_.get())->snapshot().loading;
    const Kind next = kindFor(type_, selected_, playing, current, animations, loading);
    // kind_ starts as icon, so without the check of shown_ a first result of icon would leave the
    // widget empty.
    if (shown_ && next == kind_) return;
    // Set before the switch, because drawIcon() reads kind_ to choose the picture.
    kind_ = next;
    // The old widget is destroyed later by the event loop, and its layout drops it at that point.
    if (shown_) shown_->deleteLater();
    switch (kind_) {
        case Kind::progress: {
            auto* ring = new Progress;
            ring->setFixedSize(16, 16);
            shown_ = ring;
            break;
        }
        case Kind::indicator:
            shown_ = new ActiveAudioSignalIndicator;
            break;
        case Kind::playFilled:
        case Kind::selectedIcon:
        case Kind::icon: {
            // Assigned before drawIcon(), which draws on whatever shown_ points to.
            shown_ = new QLabel;
            drawIcon();
            break;
        }
    }
    shown_->setObjectName(QStringLiteral("mainPageIconContent"));
    layout_->addWidget(shown_);
}
