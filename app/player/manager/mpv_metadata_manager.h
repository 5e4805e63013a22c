#pragma once

#include "platform/clock.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"
#include "player/data/mpv_meta_data.h"

#include <QMetaObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ImageCache;
class PlayerColorTracker;
class PlayerService;
struct StreamTitleArt;
class TitleReporter;

// The title the current radio station announces, cleaned and checked; null for any other
// audio and until a station announces one. While a station plays it watches the stream's
// metadata, files each accepted title in the history, and hands it to the media controls,
// the player picture and the scrobbler.
class MpvMetadataManager : public StateManager<std::optional<MpvMetaData>> {
public:
    // A quick pause and resume, or a quick change of station, switches the watch once.
    static constexpr Millis switchDelay = std::chrono::milliseconds(300);
    static const QString propertyTag;

    // The player is needed; the others may be absent (a null one is skipped).
    struct Services {
        LazyService<PlayerService> player;
        LazyService<StreamTitleArt> art;
        LazyService<PlayerColorTracker> colors;
        LazyService<TitleReporter> reporter;
        LazyService<ImageCache> images;
    };

    explicit MpvMetadataManager(Services services) : services_(std::move(services)) {}
    static std::unique_ptr<MpvMetadataManager> fromServices(ServiceRegistry& services);
    ~MpvMetadataManager() override;

    // The announced title as stored and shown: character references decoded, angle brackets
    // kept as text, control characters blanked, trimmed.
    static QString cleanTitle(const QString& raw);
    // Whether the title is the station's own slogan: it contains the description, as it
    // stands or reduced to its letters and digits.
    static bool repeatsDescription(const QString& title, const QString& description);

protected:
    std::optional<MpvMetaData> build(Ref& ref) override;

private:
    void requestWatch(bool on);
    void observeProperty(bool on);
    void onPlaying(bool playing);
    void onNewAudio();
    void onMetadata(const QString& text);
    void digest(const MpvMetaData& metadata);
    QCoro::Task<void> processTitle(QString title);
    bool currentIsStation() const;
    void stopAll();

    Services services_;
    std::shared_ptr<PlayerService> player_;
    std::unique_ptr<ClockTimer> pendingSwitch_;
    QMetaObject::Connection playingConnection_;
    QMetaObject::Connection audioConnection_;
    QMetaObject::Connection metadataConnection_;
    bool observing_ = false;
    // A newer title or a new audio supersedes the cover-art step of an older title.
    std::uint64_t titleGeneration_ = 0;
};

inline const Provider<MpvMetadataManager> mpvMetadataManagerProvider{
    "mpvMetadataManagerProvider", Lifetime::keepAlive, &MpvMetadataManager::fromServices};
