/*
 * Follows the title a radio station announces and passes it on. Play and audio changes ask for the
 * watch through a delayed switch, and observeProperty() then connects to or leaves the engine.
 * Each metadata text runs through onMetadata(), which parses, cleans and filters it; digest()
 * files an accepted title and makes it the state; processTitle() does the slow work of media
 * controls, cover art, reporting and colour. titleGeneration_ ties the steps together: whatever
 * raises it ends an older processTitle() at its next check.
 */
#include "player/manager/mpv_metadata_manager.h"

#include "common/service/image_cache.h"
#include "extensions/string_x.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "platform/state/state_scope.h"
#include "player/data/player_change.h"
#include "player/engine/player_engine.h"
#include "player/manager/blocked_icy_titles_manager.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "player/service/player_color_tracker.h"
#include "player/service/player_service.h"
#include "player/service/stream_title_art.h"
#include "player/service/title_reporter.h"

#include <QImage>
#include <QPointer>

#include <exception>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

const QString kMetadataManagerTag = u"MpvMetadataManager"_s;
// Far beyond any real announcement; a bigger value is noise and is not parsed.
constexpr qsizetype kMetadataTextLimit = 64 * 1024;
// The player's picture is small; the colour needs no more.
constexpr int kStreamArtColorSide = 96;

}  // namespace

const QString MpvMetadataManager::propertyTag = u"MpvProperty:metadata"_s;

std::unique_ptr<MpvMetadataManager> MpvMetadataManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<MpvMetadataManager>(Services{
        .player = LazyService<PlayerService>::in(services),
        .art = LazyService<StreamTitleArt>::inOrNull(services),
        .colors = LazyService<PlayerColorTracker>::inOrNull(services),
        .reporter = LazyService<TitleReporter>::inOrNull(services),
        .images = LazyService<ImageCache>::inOrNull(services),
    });
}

MpvMetadataManager::~MpvMetadataManager() {
    stopAll();
}

// A line break inside the title becomes a space, one at its end is trimmed off. A title of nothing
// but blanks and control characters comes out empty, and onMetadata() ignores it.
QString MpvMetadataManager::cleanTitle(const QString& raw) {
    // Blanked before decoding: the HTML parser would turn them into replacement characters.
    QString text = raw;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control) c = u' ';
    }
    // A title is plain text that may carry character references ("Tom &amp; Jerry"): they are
    // decoded here, once; an angle bracket is text, never markup ("C++ <templates>").
    return NullableStringX::decodeHtmlReferences(text).trimmed();
}

bool MpvMetadataManager::repeatsDescription(const QString& title, const QString& description) {
    if (description.isEmpty()) return false;
    const QString lowerTitle = title.toLower();
    const QString lowerDescription = description.toLower();
    if (lowerTitle.contains(lowerDescription)) return true;
    QString letters;
    // "The Best Mix!" shrinks to "thebestmix", which is found in the title "TheBestMix.de"
    // although the full description is not. Letters outside a to z are dropped as well.
    for (const QChar c : lowerDescription) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) letters += c;
    }
    // A description made of signs alone leaves no letters, and an empty string would be found in
    // every title.
    return !letters.isEmpty() && lowerTitle.contains(letters);
}

std::optional<MpvMetaData> MpvMetadataManager::build(Ref& ref) {
    // Must come before player_ is replaced, so that the engine of the previous player is the one
    // told to stop observing.
    stopAll();
    player_ = services_.player.get();
    playingConnection_ = QObject::connect(player_.get(), &PlayerService::changed, this,
                                          [this](const PlayerChange& change) {
                                              if (auto* c = std::get_if<IsPlayingChange>(&change))
                                                  onPlaying(c->value);
                                          });
    audioConnection_ = QObject::connect(player_.get(), &PlayerService::newAudio, this,
                                        [this](const std::optional<Audio>&) { onNewAudio(); });
    ref.onDispose([this] { stopAll(); });
    // A station already playing may send no further change, so the watch is requested here.
    if (currentIsStation() && player_->isPlaying()) requestWatch(true);
    return std::nullopt;
}

void MpvMetadataManager::stopAll() {
    // Dropped first, so that a waiting switch cannot turn the watch on again after the stop.
    pendingSwitch_.reset();
    QObject::disconnect(playingConnection_);
    QObject::disconnect(audioConnection_);
    observeProperty(false);
    ++titleGeneration_;
}

bool MpvMetadataManager::currentIsStation() const {
    return player_ && player_->audio() && player_->audio()->audioType() == AudioType::radio;
}

void MpvMetadataManager::onPlaying(bool playing) {
    if (currentIsStation()) {
        requestWatch(playing);
    } else {
        pendingSwitch_.reset();
        observeProperty(false);
    }
}

void MpvMetadataManager::onNewAudio() {
    // Ends the work still running for the previous audio's title. Clearing the state next also
    // lets the new audio announce the same title and have it accepted.
    ++titleGeneration_;
    setState(std::nullopt);
    if (!currentIsStation()) {
        pendingSwitch_.reset();
        observeProperty(false);
    } else if (player_->isPlaying()) {
        requestWatch(true);
    }
}

void MpvMetadataManager::requestWatch(bool on) {
    if (!pendingSwitch_) pendingSwitch_ = Clock::instance().createTimer();
    // Both directions share one timer, so the last request wins. With a pause at 0 ms and a resume
    // at 100 ms, observeProperty(true) runs at 400 ms, finds the watch still on and returns.
    pendingSwitch_->start(switchDelay, [this, on] { observeProperty(on); });
}

void MpvMetadataManager::observeProperty(bool on) {
    if (on == observing_) return;
    PlayerEngine* engine = player_ ? player_->engine() : nullptr;
    // Returns before observing_ changes, so a later call can still make the switch once there is
    // an engine.
    if (!engine) return;
    observing_ = on;
    if (on) {
        Logger::i(u"Observing"_s, propertyTag);
        metadataConnection_ = QObject::connect(engine, &PlayerEngine::metadataChanged, this,
                                               [this](const QString& text) { onMetadata(text); });
        engine->observeMetadata(true);
    } else {
        Logger::i(u"Unobserving"_s, propertyTag);
        QObject::disconnect(metadataConnection_);
        engine->observeMetadata(false);
    }
}

void MpvMetadataManager::onMetadata(const QString& text) {
    // A cheap text search that spares parsing metadata without a title.
    if (!text.contains(u"icy-title"_s)) return;
    if (text.size() > kMetadataTextLimit) {
        Logger::w(u"Stream metadata of %1 characters ignored"_s.arg(text.size()), propertyTag);
        return;
    }
    const std::optional<MpvMetaData> metadata = MpvMetaData::fromJson(text);
    if (!metadata) {
        Logger::w(u"Stream metadata is no JSON object"_s, propertyTag);
        return;
    }
    const QString title = cleanTitle(metadata->icyTitle());
    if (title.isEmpty()) return;
    // The state holds the cleaned title, so a repeated announcement is caught here and is neither
    // filed nor reported twice.
    if (state() && state()->icyTitle() == title) return;
    try {
        const auto& blocked = ref().read(blockedIcyTitlesManagerProvider);
        // A blocked title leaves the state alone: the previous title remains the current one.
        if (const auto word = blocked.blockingWord(title)) {
            Logger::i(u"Blocked icy-title: "_s + title, kMetadataManagerTag);
            Logger::i(u"Blocked because it contains: "_s + *word, kMetadataManagerTag);
            return;
        }
        if (repeatsDescription(title, metadata->icyDescription())) return;
        digest(metadata->copyWith(std::nullopt, title));
    } catch (...) {
        Logger::e(std::current_exception(), kMetadataManagerTag);
    }
}

void MpvMetadataManager::digest(const MpvMetaData& metadata) {
    const auto& audio = player_->audio();
    // The audio's own title takes precedence over the name sent in the stream. It is stored as the
    // entry's station name, which the history's filter compares.
    const QString station =
        audio && audio->title() ? audio->title()->trimmed() : metadata.icyName();
    const MpvMetaData entry = metadata.copyWith(station, std::nullopt);
    ref().read(mpvMetadataHistoryManagerProvider).add(entry.icyTitle(), entry);
    setState(entry);
    // The history and the state are already set, so neither waits for the lookups in this task.
    detachLogged(processTitle(entry.icyTitle()), kMetadataManagerTag);
}

QCoro::Task<void> MpvMetadataManager::processTitle(QString title) {
    QPointer<MpvMetadataManager> self(this);
    // Raising the number makes this title the newest. current() compares against it after the
    // awaits, and tests self first because the manager may be gone by then.
    const std::uint64_t generation = ++titleGeneration_;
    auto current = [self, generation] {
        return self && self->titleGeneration_ == generation && self->player_;
    };
    const auto [artist, song] = StringExtension::splitByDash(title);
    // This copy keeps the player alive across the awaits, even if the manager is destroyed
    // meanwhile.
    const std::shared_ptr<PlayerService> player = player_;
    const Audio base = player->audio().value_or(Audio::radioBase());
    // Without a song part, the whole announcement becomes the title and no artist is set.
    const Audio item =
        song ? base.copyWith({.title = *song, .artist = artist}) : base.copyWith({.title = title});
    // The text is sent before the art lookup, so the controls need not wait for a picture; with
    // art found, they are set a second time.
    co_await player->setMediaControlsMetaData(item);
    if (!current()) co_return;

    std::optional<QString> art;
    const auto artSource = services_.art.get();
    if (artSource && artSource->lookUp) {
        auto lookup = artSource->lookUp(title);
        art = co_await std::move(lookup);
        if (!current()) co_return;
    }
    // player->audio() is read without a test further down, which needs a current station.
    if (!currentIsStation()) co_return;

    if (art) {
        const Audio withArt = item.copyWith({.imageUrl = *art});
        co_await player->setMediaControlsMetaData(withArt);
        if (!current()) co_return;
    }
    const Audio station = *player->audio();
    std::optional<QString> imageUrl = art;
    // The order is found art, then the station's image, then its album art. If all are absent, the
    // tracker is given null.
    if (!imageUrl) imageUrl = station.imageUrl() ? station.imageUrl() : station.albumArtUrl();
    const auto colors = services_.colors.get();
    if (colors) colors->setRemoteImageUrl(imageUrl);

    // A title superseded during the awaits above has already returned, so it is not reported. The
    // report is detached and does not hold up the colour.
    if (const auto reporter = services_.reporter.get()) {
        const QString none;
        detachLogged(reporter->exposeTitleOnline(artist, song.value_or(none)), kMetadataManagerTag);
    }

    // The colour of the picture: the same load the player's picture makes, shared by the cache.
    const auto images = services_.images.get();
    if (!colors || !images || !imageUrl || !ImageCache::isLoadableAddress(*imageUrl)) co_return;
    const ImagePixelSize size{kStreamArtColorSide, kStreamArtColorSide};
    auto loading = images->load(*imageUrl, size);
    QImage image;
    try {
        image = co_await loading;
    } catch (...) {
        co_return;  // the cache records the failure; the picture keeps no colour
    }
    // A newer title may have arrived during the load, and this picture's colour would then belong
    // to the wrong one.
    if (!current()) co_return;
    co_await colors->setRemoteColorFromImageProvider(image);
}
