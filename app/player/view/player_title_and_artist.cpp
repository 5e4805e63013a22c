/*
 * Holds the two text lines of the current audio with a third element beneath them, and turns taps
 * into detail pages or toasts. The audio, the stream title, the position setting and the library's
 * loading state are copied into members; each change ends in refresh(), which works out the texts,
 * whether they can be tapped and the third element afresh. A tap works on a copy of the audio.
 * Opening an album may first wait for its id in a detached coroutine, so the widget can be gone by
 * the time the answer comes.
 */
#include "player/view/player_title_and_artist.h"

#include "common/data/preference_keys.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/copy_clipboard_content.h"
#include "common/view/stream_provider/stream_provider_toast.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/view/player_simple_track.h"
#include "player/view/player_text_line.h"
#include "player/view/player_view_slots.h"
#include "player/view/stream_title_source.h"
#include "settings/manager/settings_manager.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString tag = u"PlayerTitleAndArtist"_s;

QString trimmed(const std::optional<QString>& text) {
    return text.value_or(QString()).trimmed();
}

// Pushes a detail page unless it is the selected page already.
void pushPage(StateScope& scope, const QString& pageId, std::function<QWidget*()> builder,
              bool unlessSelected) {
    // Only callers that pass unlessSelected get the check against the selected page: podcasts and
    // stations do, while albums and local artists are pushed regardless.
    auto& routing = scope.read(routingManagerProvider);
    if (unlessSelected && routing.state() == pageId) return;
    // An empty builder ends here with a log line, since calling an empty std::function would
    // throw.
    if (!builder) {
        Logger::w(u"No page to open for "_s + pageId, tag);
        return;
    }
    routing.push(pageId, std::move(builder));
}

// Binds the id to a copy of the group's page function, so the builder doesn't depend on the group
// living on. A group without such a function gives an empty builder, which pushPage() turns away.
std::function<QWidget*()> groupPage(const ShellPages::Group& group, const QString& pageId) {
    if (!group.page) return {};
    return [page = group.page, pageId] { return page(pageId); };
}

// The texts are taken by value because the coroutine may outlast the caller's strings. The
// services come by pointer and have to live until the lookup ends. Having no lookup slot gives the
// same empty result as finding no album.
QCoro::Task<std::optional<qint64>> findAlbumId(ServiceRegistry* services, QString album,
                                               QString artist) {
    const auto& find = PlayerViewSlots::of(*services).findAlbumId;
    if (!find) co_return std::nullopt;
    co_return co_await find(*services, album, artist);
}

}  // namespace

PlayerTitleAndArtist::PlayerTitleAndArtist(StateScope& scope, PlayerPosition position,
                                           QWidget* parent)
    : QWidget(parent), scope_(scope), position_(position) {
    const bool bottom = position == PlayerPosition::bottom;
    const Qt::Alignment alignment = bottom ? Qt::AlignLeft : Qt::AlignHCenter;
    // The full-window player has room for two lines before it elides.
    const int lines = bottom ? 1 : 2;
    title_ = new PlayerTextLine({}, bottom ? 4 : 10, alignment, lines, this);
    artist_ = new PlayerTextLine({}, bottom ? 4 : 8, alignment, lines, this);
    title_->setOnTap([this] { tapTitle(); });
    artist_->setOnTap([this] { tapArtist(); });
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    if (bottom) {
        column_->addWidget(title_, 1);
        column_->addWidget(artist_, 1);
    } else {
        // The lines take the column's width and centre their text themselves.
        column_->addStretch();
        column_->addWidget(title_);
        column_->addWidget(artist_);
        column_->addStretch();
    }
    applyStyles();

    audio_ = scope.read(currentAudioManagerProvider).state();
    audioWatch_ =
        scope.listen(currentAudioManagerProvider,
                     [this](const std::optional<Audio>*, const std::optional<Audio>& audio) {
                         audio_ = audio;
                         refresh();
                     });
    if (const auto& titles = PlayerViewSlots::of(scope.services()).streamTitle) {
        streamTitle_ = titles->icyTitle();
        // A raw pointer is enough here: the connection ends with the source or with this widget,
        // so the lambda can't run once either is gone.
        connect(titles.get(), &StreamTitleSource::changed, this, [this, source = titles.get()] {
            streamTitle_ = source->icyTitle();
            refresh();
        });
    }
    showPositionDuration_ =
        scope
            .watch(settingsBoolManagerProvider(PreferenceKeys::showPositionDuration), this,
                   [this](const std::optional<bool>& on) {
                       showPositionDuration_ = on.value_or(false);
                       refresh();
                   })
            .state()
            .value_or(false);
    // Without registered shell pages libraryLoading_ stays false, so the library never holds back
    // taps.
    if (scope.services().isRegistered<ShellPages>()) {
        // The callback receives no value and reads it from library_, so the first state is fetched
        // separately once that member has been assigned.
        library_ = ShellPages::in(scope.services()).libraryLoading.watch(scope, [this] {
            libraryLoading_ = library_.snapshot().loading;
            refresh();
        });
        libraryLoading_ = library_.snapshot().loading;
    }
    refresh();
}

PlayerTitleAndArtist::~PlayerTitleAndArtist() = default;

QString PlayerTitleAndArtist::titleText() const {
    if (!audio_) return {};
    if (audio_->audioType() == AudioType::radio && !streamTitle_.isEmpty()) return streamTitle_;
    return trimmed(audio_->title());
}

QString PlayerTitleAndArtist::artistText() const {
    if (!audio_) return {};
    switch (audio_->audioType()) {
        case AudioType::podcast:
            return trimmed(audio_->podcastTitle());
        case AudioType::radio:
            return trimmed(audio_->title());
        case AudioType::local:
            return trimmed(audio_->artist());
    }
    return {};
}

bool PlayerTitleAndArtist::tapsEnabled() const {
    return audio_.has_value() && !libraryLoading_;
}

void PlayerTitleAndArtist::applyStyles() {
    const ThemeData& theme = ThemeController::current();
    const bool bottom = position_ == PlayerPosition::bottom;
    // An invalid colour makes PlayerTextLine fall back to the palette. The full-window colour is
    // fixed into the style instead, so the palette hook has to run applyStyles() again for it to
    // follow the theme.
    const QColor color = bottom ? QColor() : theme.colorScheme.onSurface;
    title_->setStyle(TextStyle{.size = bottom ? 14.0 : 20.0, .weight = 400, .color = color});
    artist_->setStyle(TextStyle{.size = bottom ? 12.0 : 16.0, .weight = 400, .color = color});
}

void PlayerTitleAndArtist::updateThirdElement() {
    const bool bottom = position_ == PlayerPosition::bottom;
    const bool showTrack =
        bottom && showPositionDuration_ && audio_ && audio_->audioType() != AudioType::radio;
    // simpleTrack_ tells which of its two forms third_ has now. Frequent calls from refresh()
    // therefore leave the widget alone, and the track with its watches is rebuilt only when the
    // form changes.
    if (third_ && (simpleTrack_ != nullptr) == showTrack) return;
    delete third_;
    // The track was a child of third_ and was deleted with it, so the pointer must be cleared
    // whichever form follows.
    simpleTrack_ = nullptr;
    if (showTrack) {
        third_ = new QWidget(this);
        auto* box = new QVBoxLayout(third_);
        box->setContentsMargins(0, 2, 0, 5);
        simpleTrack_ = new PlayerSimpleTrack(scope_, third_);
        box->addWidget(simpleTrack_);
    } else {
        third_ = new QWidget(this);
        third_->setFixedHeight(bottom ? 3 : 0);
    }
    // Either index lands right after the artist. The bar's column holds title and artist, so that
    // is 2; the full-window column begins with a stretch, so it is 3, ahead of the closing
    // stretch.
    column_->insertWidget(bottom ? 2 : 3, third_);
}

void PlayerTitleAndArtist::refresh() {
    title_->setText(titleText());
    artist_->setText(artistText());
    const bool taps = tapsEnabled();
    title_->setTappable(taps);
    artist_->setTappable(taps);
    updateThirdElement();
}

void PlayerTitleAndArtist::tapTitle() {
    // Besides blocking the tap, this check guards the dereference of audio_ on the next line.
    if (!tapsEnabled()) return;
    // The copy keeps the tap on one audio even if audio_ changes while the album lookup waits.
    const Audio audio = *audio_;
    // A station that announces no title goes on to the next branch, which offers its address
    // instead.
    if (audio.audioType() == AudioType::radio && !streamTitle_.isEmpty()) {
        StreamProviderToast::show(this, streamTitle_);
        return;
    }
    if (audio.audioType() != AudioType::local) {
        if (!audio.url()) return;
        const QString url = *audio.url();
        // The address comes from a feed or a directory: the browser gets only web addresses.
        if (WebUrlOpener::isWebUrl(QUrl(url))) {
            StreamProviderToast::show(this, url, [url] { WebUrlOpener::open(url); });
        } else {
            BuildContextX::toast(this, new CopyClipboardContent(url, false));
        }
        return;
    }
    // Widget and audio are passed as parameters because the coroutine frame keeps those; captures
    // would vanish with the lambda when tapTitle() returns during the lookup.
    auto open = [](QPointer<PlayerTitleAndArtist> self, Audio audio) -> QCoro::Task<void> {
        std::optional<qint64> albumId = audio.albumDbId();
        // The lookup needs both texts; without one there is no album to find.
        const QString album = trimmed(audio.album()), artist = trimmed(audio.artist());
        // An id stored with the audio skips the lookup. QCoro starts a task at once, so self is
        // still valid here, but it has to be tested again after the wait.
        if (!albumId && !album.isEmpty() && !artist.isEmpty())
            albumId = co_await findAlbumId(&self->scope_.services(), album, artist);
        if (!self) co_return;
        if (!albumId) {
            BuildContextX::toast(self, AppLocalizations::of().albumNotFound());
            co_return;
        }
        // Full-window mode is left only once an album id is known, so a failed lookup shows its
        // toast and changes nothing else.
        self->scope_.read(fullWindowModeManagerProvider).setFullWindowMode(false);
        // The page id is the album id as text, so 42 becomes "42". A page from the slot is built
        // from the number, one from the shell group from the text.
        const QString pageId = QString::number(*albumId);
        std::function<QWidget*()> builder;
        if (const auto& page = PlayerViewSlots::of(self->scope_.services()).albumPage) {
            builder = [page, id = *albumId] { return page(id); };
        } else {
            builder = groupPage(ShellPages::in(self->scope_.services()).albums, pageId);
        }
        pushPage(self->scope_, pageId, std::move(builder), false);
    };
    detachLogged(open(QPointer(this), audio), tag);
}

void PlayerTitleAndArtist::tapArtist() {
    if (!tapsEnabled()) return;
    const Audio audio = *audio_;
    const auto& slots = PlayerViewSlots::of(scope_.services());
    switch (audio.audioType()) {
        case AudioType::podcast: {
            if (!audio.feedUrl()) return;
            const QString feed = *audio.feedUrl();
            // The feed address doubles as the page id, so a tap while that podcast is selected
            // does nothing. The slot goes first, and the shell's group is consulted only when the
            // slot is empty.
            pushPage(scope_, feed,
                     slots.podcastPage
                         ? std::function<QWidget*()>(
                               [page = slots.podcastPage, feed] { return page(feed); })
                         : groupPage(ShellPages::in(scope_.services()).podcasts, feed),
                     true);
            return;
        }
        case AudioType::radio: {
            // Both values must be present, although only the uuid goes on, as page id and as the
            // builder's argument.
            if (!audio.url() || !audio.uuid()) return;
            const QString uuid = *audio.uuid();
            pushPage(scope_, uuid,
                     slots.stationPage
                         ? std::function<QWidget*()>(
                               [page = slots.stationPage, uuid] { return page(uuid); })
                         : groupPage(ShellPages::in(scope_.services()).stations, uuid),
                     true);
            return;
        }
        case AudioType::local: {
            // The name is used as stored, without the trimming artistText() applies for display,
            // so page id and builder receive the audio's exact text.
            const QString artist = audio.artist().value_or(QString());
            if (artist.isEmpty()) return;
            scope_.read(fullWindowModeManagerProvider).setFullWindowMode(false);
            std::function<QWidget*()> builder;
            // No shell group serves as a fallback here: without the slot the builder stays empty
            // and pushPage() just logs.
            if (slots.artistPage)
                builder = [page = slots.artistPage, artist] { return page(artist); };
            pushPage(scope_, artist, std::move(builder), false);
            return;
        }
    }
}
