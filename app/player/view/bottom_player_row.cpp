/*
 * The audio and the modes are fixed for the life of a row; only its width and the palette change
 * it. build() makes all the widgets inside one content widget, in a narrow or a wide arrangement,
 * and deletes the previous content first. A resize across the breakpoint or a new palette queues
 * another build() through rebuildLater(). Colours and the arrangement are read during the build,
 * so it is the only place that applies them.
 */
#include "player/view/bottom_player_row.h"

#include "common/view/icons/iconz.h"
#include "common/view/stream_provider/share_button.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/view/bottom_player_image.h"
#include "player/view/bottom_player_like_and_star_button.h"
#include "player/view/playback_rate_button.h"
#include "player/view/player_icon_button.h"
#include "player/view/player_main_controls.h"
#include "player/view/player_pause_timer_button.h"
#include "player/view/player_title_and_artist.h"
#include "player/view/stop_button.h"
#include "player/view/volume_slider_popup.h"

#include <QHBoxLayout>
#include <QResizeEvent>

BottomPlayerRow::BottomPlayerRow(StateScope& scope, Audio audio, bool isVideo, bool active,
                                 bool isFullWindow, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      audio_(std::move(audio)),
      isVideo_(isVideo),
      active_(active),
      isFullWindow_(isFullWindow) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row has no laid-out size yet, so the parent's width stands in: 830 gives the narrow
    // arrangement, 831 the wide one. resizeEvent() corrects the choice if the real width is on the
    // other side.
    narrow_ = isNarrowWidth(parent ? parent->width() : width());
    build();
}

void BottomPlayerRow::build() {
    // Takes the old widgets with it, since they are all children of the content.
    delete content_;
    // The list holds plain pointers to the widgets just deleted.
    items_.clear();
    // From here on the palette hook may ask for a rebuild.
    built_ = true;
    const ThemeData& theme = ThemeController::current();
    const auto& l10n = AppLocalizations::of();

    content_ = new QWidget(this);
    layout()->addWidget(content_);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(0);

    // The picture's 66 and the two margins of 10 make 86, which leaves 4 of the bar's 90 for the
    // track.
    image_ = new BottomPlayerImage(scope_, audio_, 66, isVideo_, content_);
    row->addSpacing(10);
    row->addWidget(image_);
    row->addSpacing(20);
    items_ << image_;

    auto* titleGroup = new QWidget(content_);
    auto* titleRow = new QHBoxLayout(titleGroup);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    title_ = new PlayerTitleAndArtist(scope_, PlayerPosition::bottom, titleGroup);
    titleRow->addWidget(title_, 5);
    titleRow->addSpacing(10);
    items_ << title_;
    if (!narrow_) {
        auto* like = new BottomPlayerLikeAndStarButton(scope_, titleGroup);
        titleRow->addWidget(like);
        items_ << like;
    }
    // In the wide row the title, the controls and the right group share the remaining width 4:6:4,
    // so 1400 would split into 400, 600 and 400 if no size limit interferes. In the narrow row
    // only the title stretches and takes what the others leave.
    row->addWidget(titleGroup, 4);

    if (narrow_) {
        auto* stop = new StopButton(scope_, true, content_);
        row->addWidget(stop);
        row->addSpacing(10);
        controls_ = new PlayerMainControls(scope_, active_, theme.colorScheme.onSurface,
                                           std::nullopt, false, content_);
        row->addWidget(controls_);
        items_ << stop << controls_;
    } else {
        controls_ =
            new PlayerMainControls(scope_, active_, std::nullopt, std::nullopt, true, content_);
        row->addWidget(controls_, 6);
        items_ << controls_;

        auto* right = new QWidget(content_);
        auto* rightRow = new QHBoxLayout(right);
        rightRow->setContentsMargins(0, 0, 0, 0);
        rightRow->setSpacing(0);
        // Pushes the buttons to the right edge of their group.
        rightRow->addStretch();
        // One list gives both the order in the layout and the order in items_.
        QList<QWidget*> buttons;
        buttons << new StopButton(scope_, true, right);
        if (audio_.audioType() == AudioType::podcast)
            buttons << new PlaybackRateButton(scope_, std::nullopt, right);
        buttons << new PlayerPauseTimerButton(scope_, std::nullopt, right);
        buttons << new ShareButton(true, audio_, right);
        buttons << new VolumeSliderPopup(scope_, std::nullopt, right);
        queueButton_ = new PlayerIconButton(right);
        // A station gets the icon and tooltip of the hearing history, other audio those of the
        // queue; the press toggles full-window mode for both.
        const bool station = audio_.audioType() == AudioType::radio;
        queueButton_->setGlyph(
            station ? Iconz::radioHistory() : Iconz::playlist(),
            isFullWindow_ ? ThemeDataX::contrastyPrimary(theme) : theme.colorScheme.onSurface);
        queueButton_->setToolTip(station ? l10n.hearingHistory() : l10n.queue());
        queueButton_->setSelected(isFullWindow_);
        queueButton_->setAction(
            [this] { scope_.read(fullWindowModeManagerProvider).toggleFullWindowMode(); });
        buttons << queueButton_;
        for (QWidget* b : buttons) rightRow->addWidget(b);
        row->addWidget(right, 4);
        items_ << buttons;
    }
    row->addSpacing(10);
    // A widget added to a parent that is already visible stays hidden until it is shown.
    content_->show();
}

void BottomPlayerRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = isNarrowWidth(event->size().width());
    // Only a crossing of the breakpoint rebuilds: 1000 to 900 does nothing, 900 to 800 queues one
    // build.
    if (narrow != narrow_) {
        narrow_ = narrow;
        rebuildLater();
    }
}

// Later: a resize or a new palette may arrive while one of the old buttons handles an event.
void BottomPlayerRow::rebuildLater() {
    // Qt drops the queued call if the row is destroyed first. build() reads narrow_ when it runs,
    // so it uses the latest width.
    QMetaObject::invokeMethod(
        this, [this] { build(); }, Qt::QueuedConnection);
}
