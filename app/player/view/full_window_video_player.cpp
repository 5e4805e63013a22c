/*
 * Hosts a video view with overlay controls and replaces it when the media, the shown title or the
 * active flag changes. setAudio() compares the new audio with the stored one and calls rebuild(),
 * which takes the video controller from the player service and gives the view a builder for its
 * overlay. The view is in no layout, so its geometry is set by hand after a rebuild and on each
 * resize. Destroying the widget also switches the video's full screen off.
 */
#include "player/view/full_window_video_player.h"

#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/engine/player_engine.h"
#include "player/manager/video_full_screen_manager.h"
#include "player/service/player_service.h"
#include "player/view/simple_full_height_video_player.h"
#include "player/view/video_overlay_controls.h"

using namespace Qt::StringLiterals;

FullWindowVideoPlayer::FullWindowVideoPlayer(StateScope& scope, std::optional<Audio> audio,
                                             bool active, QWidget* parent)
    : QWidget(parent), scope_(scope), audio_(std::move(audio)), active_(active) {
    rebuild();
}

FullWindowVideoPlayer::~FullWindowVideoPlayer() {
    // The screen the video filled goes back to the window.
    scope_.read(videoFullScreenManagerProvider).setVideoFullScreen(false);
}

QString FullWindowVideoPlayer::videoTitle(const std::optional<Audio>& audio) {
    if (!audio) return {};
    if (audio->audioType() == AudioType::radio) return audio->title().value_or(QString());
    // Title, album and artist; a missing part, or one that only repeats another (a clip whose
    // album is its own name), leaves no dangling " - " ("Clip - Clip - ").
    QStringList parts;
    // Title "Clip", album "Clip" and artist "Band" give "Clip - Band". The comparison is exact, so
    // "clip" beside "Clip" would be kept.
    for (const std::optional<QString>& part : {audio->title(), audio->album(), audio->artist()}) {
        const QString text = part.value_or(QString()).trimmed();
        if (!text.isEmpty() && !parts.contains(text)) parts.append(text);
    }
    return parts.join(u" - "_s);
}

void FullWindowVideoPlayer::setAudio(std::optional<Audio> audio, bool active) {
    // An absent audio on either side counts as different media, so even a change from none to none
    // rebuilds. Both URL and path must match.
    const bool sameMedia =
        audio_ && audio && audio_->url() == audio->url() && audio_->path() == audio->path();
    // Keyed by the media: the same video keeps its view (and its frames) through other changes.
    const bool changed = !sameMedia || active_ != active || videoTitle(audio_) != videoTitle(audio);
    // The comparison above needs the old values, so they are replaced only now.
    audio_ = std::move(audio);
    active_ = active;
    if (changed) rebuild();
}

void FullWindowVideoPlayer::rebuild() {
    delete player_;
    const QString title = videoTitle(audio_);
    const bool active = active_;
    QPointer<FullWindowVideoPlayer> self(this);
    // The view receives this builder and decides when to run it. Title and active flag are
    // therefore copied, and the guarded pointer skips storing the overlay if this widget has gone.
    auto overlay = [self, scope = &scope_, title, active](QWidget* parent) -> QWidget* {
        auto* controls = new VideoOverlayControls(*scope, title, active, parent);
        if (self) self->overlay_ = controls;
        return controls;
    };
    // Without a service the view gets a null controller and no buffering signal is connected.
    auto* service = scope_.services().peek<PlayerService>();
    VideoController* controller = service ? service->videoController().get() : nullptr;
    player_ = new SimpleFullHeightVideoPlayer(controller, std::move(overlay), this);
    if (service && service->engine()) {
        // With the view as receiver, Qt drops the connection when the view is deleted, so rebuilds
        // do not pile up connections.
        connect(service->engine(), &PlayerEngine::bufferingChanged, player_,
                &SimpleFullHeightVideoPlayer::setBuffering);
    }
    player_->setGeometry(rect());
    player_->show();
}

void FullWindowVideoPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (player_) player_->setGeometry(rect());
}
