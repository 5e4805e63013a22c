#pragma once

#include "platform/completer.h"
#include "player/engine/mpv_engine_options.h"
#include "player/engine/player_engine.h"

#include <QHash>

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct mpv_handle;
struct MpvEvent;

// The engine over libmpv's client API. It is the one owner of the mpv handle. libmpv
// calls the wake-up callback on its own thread; the callback only posts a drain to
// the UI thread, where every pending event is read and turned into a signal.
class MpvPlayerEngine : public PlayerEngine {
    Q_OBJECT
public:
    // Throws PlayerEngineException when libmpv cannot be created or initialised.
    explicit MpvPlayerEngine(MpvEngineOptions options = {}, QObject* parent = nullptr);
    // An engine that loads libmpv and creates its player at load() or at its first open,
    // whichever comes first. Until then it keeps the volume, rate and metadata switch it is
    // given, and a failure to start is reported through errorOccurred.
    static std::shared_ptr<MpvPlayerEngine> loadingLater(MpvEngineOptions options = {});
    ~MpvPlayerEngine() override;

    QCoro::Task<bool> open(QString location) override;
    void play() override;
    void pause() override;
    void playOrPause() override;
    void seek(Duration position) override;
    void setVolume(double volume) override;
    void setRate(double rate) override;
    void stop() override;
    double volume() override;
    void observeMetadata(bool on) override;
    void dispose() override;
    void load() override;

    // The handle for a video view that renders through it; null once disposed. A view
    // that renders (videoOutput "libmpv") creates its render context before the first
    // open, and frees it in the release hook: libmpv needs the render context gone
    // before the handle is destroyed.
    mpv_handle* handle() const { return handle_; }
    // The video output driver it was made with ("libmpv": frames drawn by a render context).
    const QString& videoOutput() const { return videoOutput_; }
    void setBeforeReleaseHook(std::function<void(mpv_handle*)> hook) {
        beforeRelease_ = std::move(hook);
    }

Q_SIGNALS:
    // The player exists now (emitted before any media is opened on it).
    void handleCreated();

private:
    struct PendingOpen {
        Completer<bool> done;
        QString location;
        std::optional<std::int64_t> entry;
    };

    struct Later {};
    MpvPlayerEngine(Later, MpvEngineOptions options);
    void create();
    void finishLoad(std::exception_ptr error);
    static void wakeup(void* self);
    void drain();
    void handleEvent(const MpvEvent& event);
    void handleProperty(const MpvEvent& event);
    void handleCommandReply(const MpvEvent& event);
    void entryFinished(std::int64_t entry, bool loaded);
    void completeAllOpens();
    void updatePlaying();
    void command(std::initializer_list<const char*> args, std::uint64_t reply = 0);
    void setFlag(const char* name, bool value);
    void setDouble(const char* name, double value);

    mpv_handle* handle_ = nullptr;
    MpvEngineOptions options_;
    QString videoOutput_;
    // Loading later: whether the load began, whether it ended (with a player or without), and
    // what was set meanwhile.
    bool loadStarted_ = false;
    bool disposed_ = false;
    Completer<void> loaded_;
    std::optional<double> pendingVolume_;
    std::optional<double> pendingRate_;
    std::atomic<bool> drainPending_{false};
    std::uint64_t nextReply_ = 1000;
    std::map<std::uint64_t, PendingOpen> opens_;
    // Entries that loaded or ended before their loadfile reply arrived (kept short).
    std::deque<std::pair<std::int64_t, bool>> finishedEntries_;
    QHash<std::int64_t, QString> entryLocations_;
    std::int64_t currentEntry_ = -1;
    // The newest open and its playlist entry once known: metadata of any other entry is
    // an earlier stream's and must not reach the new one.
    std::uint64_t latestOpen_ = 0;
    std::optional<std::int64_t> latestEntry_;
    bool paused_ = false;
    bool idle_ = true;
    bool playing_ = false;
    bool eofReached_ = false;
    bool observingMetadata_ = false;
    std::function<void(mpv_handle*)> beforeRelease_;
};
