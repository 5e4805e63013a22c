/*
 * Shows one picture at a time for the current audio and swaps it when the audio, the announced
 * stream title or the result of an art lookup changes. Each of these ends in refresh(), which
 * picks the address and hands it to show(). refresh() may start lookUpArt(), whose detached
 * coroutine calls refresh() again with the answer. artFor_ holds the title the art state belongs
 * to, so a late answer can be told apart and dropped.
 */
#include "player/view/player_remote_source_image.h"

#include "common/view/controls/progress.h"
#include "common/view/theme/theme_controller.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/player_color_manager.h"
#include "player/view/player_fall_back_image.h"
#include "player/view/player_view_slots.h"
#include "player/view/stream_title_source.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

PlayerRemoteSourceImage::PlayerRemoteSourceImage(StateScope& scope, int height, int width,
                                                 ViewFactory placeholder, ViewFactory fallBack,
                                                 QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      height_(height),
      width_(width),
      placeholder_(std::move(placeholder)),
      fallBack_(std::move(fallBack)),
      progress_(new Progress(this)) {
    setFixedSize(width, height);
    progress_->setStrokeWidth(2);
    // Two fifths of the height, held between 14 and 48 pixels: a height of 50 gives 20, while 200
    // gives 80 and is cut to 48.
    const int spinner = std::clamp(int(0.4 * height), 14, 48);
    progress_->setFixedSize(spinner, spinner);
    progress_->hide();
    audio_ = scope.read(currentAudioManagerProvider).state();
    audioWatch_ = scope.listen(currentAudioManagerProvider,
                               [this](const std::optional<Audio>*, const std::optional<Audio>& a) {
                                   audio_ = a;
                                   refresh();
                               });
    if (const auto& titles = PlayerViewSlots::of(scope_.services()).streamTitle) {
        streamTitle_ = titles->icyTitle();
        connect(titles.get(), &StreamTitleSource::changed, this, [this, titles = titles.get()] {
            streamTitle_ = titles->icyTitle();
            refresh();
        });
    }
    refresh();
}

PlayerRemoteSourceImage::~PlayerRemoteSourceImage() = default;

void PlayerRemoteSourceImage::refresh() {
    const bool station = audio_ && audio_->audioType() == AudioType::radio;
    std::optional<QString> url;
    artLoading_ = false;
    if (station && !streamTitle_.isEmpty()) {
        // Asks only when the title differs from the last one asked for, so the refresh() after a
        // finished lookup doesn't start it again, even when nothing was found.
        if (artFor_ != streamTitle_) lookUpArt(streamTitle_);
        artLoading_ = artFor_ == streamTitle_ && !artUrl_ && artLoadingFor_ == streamTitle_;
        url = artUrl_;
    }
    // While a lookup runs, url is still unset, so the station's own image stands in until the art
    // arrives.
    if (!url && audio_) url = audio_->imageUrl() ? audio_->imageUrl() : audio_->albumArtUrl();
    show(url.value_or(QString()));
    progress_->setVisible(artLoading_);
    progress_->raise();
}

void PlayerRemoteSourceImage::lookUpArt(const QString& streamTitle) {
    // Set before the lookup starts, so a refresh() reached from within it finds the title already
    // asked for and doesn't recurse.
    artFor_ = streamTitle;
    artUrl_.reset();
    const auto& onlineArt = PlayerViewSlots::of(scope_.services()).onlineArt;
    if (!onlineArt) return;
    artLoadingFor_ = streamTitle;
    QPointer<PlayerRemoteSourceImage> self(this);
    // The lambda captures nothing: its parameters live on in the coroutine frame, while captures
    // would be gone with the lambda once this function returns.
    auto task = [](QPointer<PlayerRemoteSourceImage> self,
                   QCoro::Task<std::optional<QString>> lookup, QString title) -> QCoro::Task<void> {
        const std::optional<QString> found = co_await std::move(lookup);
        // During the wait the widget may have been destroyed or another title announced; only the
        // answer for the latest title is kept.
        if (!self || self->artFor_ != title) co_return;
        self->artUrl_ = found;
        self->artLoadingFor_.clear();
        self->refresh();
    };
    detachLogged(task(self, onlineArt(streamTitle), streamTitle), u"PlayerRemoteSourceImage"_s);
}

void PlayerRemoteSourceImage::show(const QString& url) {
    // url_ starts out empty, so without shown_ a first call with an empty address would return
    // here and the placeholder would never be made.
    if (shown_ && url == url_) return;
    shown_ = true;
    url_ = url;
    delete picture_;
    const auto& remote = PlayerViewSlots::of(scope_.services()).remoteImage;
    if (url.isEmpty() || !remote) {
        picture_ = placeholder_ ? placeholder_() : nullptr;
        if (picture_) picture_->setParent(this);
    } else {
        // The image callback holds the address of the scope and not of this widget, so the scope
        // must outlive a picture that is still loading.
        picture_ = remote(
            scope_, url, std::min(width_, height_), fallBack_ ? fallBack_() : nullptr,
            [scope = &scope_](const QImage& image) {
                detachLogged(
                    scope->read(playerColorManagerProvider).setRemoteColorFromImageProvider(image),
                    u"PlayerRemoteSourceImage"_s);
            },
            this);
    }
    if (picture_) {
        picture_->setGeometry(rect());
        picture_->show();
        picture_->lower();
    }
}

void PlayerRemoteSourceImage::resizeEvent(QResizeEvent*) {
    if (picture_) picture_->setGeometry(rect());
    progress_->move((width() - progress_->width()) / 2, (height() - progress_->height()) / 2);
}

void PlayerRemoteSourceImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), PlayerFallBackImage::baseColor(ThemeController::current()));
}
