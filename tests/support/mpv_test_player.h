#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

#include <mpv/client.h>

// How one entry of the playlist ended (MPV_EVENT_END_FILE).
struct MpvEndFile {
    int reason = -1;  // mpv_end_file_reason: MPV_END_FILE_REASON_EOF, _ERROR, _STOP, ...
    int error = 0;    // mpv_error, set with MPV_END_FILE_REASON_ERROR
    qint64 playlistEntryId = 0;
};

// A bare libmpv player for tests: no audio or video output, no user configuration, no
// scripts. Events travel as the application's will: the wake-up callback (a libmpv thread)
// only posts a queued call, and the UI thread drains the events with mpv_wait_event(h, 0).
// Proves the set-up against the real libmpv; the application's player is its own class.
class MpvTestPlayer : public QObject {
public:
    struct Options {
        // Decode as fast as possible instead of in real time (ao-null-untimed): long or
        // streamed files reach their end at once.
        bool untimed = false;
        // Further options set before mpv_initialize, e.g. {"cache", "no"}.
        QList<std::pair<QByteArray, QByteArray>> extra;
    };

    // Options with untimed = true.
    static Options untimedOptions() {
        Options options;
        options.untimed = true;
        return options;
    }

    // Throws std::runtime_error when libmpv cannot be created or initialised.
    MpvTestPlayer();
    explicit MpvTestPlayer(const Options& options);
    ~MpvTestPlayer() override;

    mpv_handle* handle() const { return handle_; }

    // loadfile <location> replace; the player starts playing at once.
    void load(const QString& pathOrUrl);
    void stop();
    // Sets a property from text, e.g. setProperty("pause", "yes"). Throws on failure.
    // Pause stays across loads: load paused to read a file's properties before it ends.
    void setProperty(const char* name, const QByteArray& value);

    // Run the event loop until the next END_FILE (after the ones already seen) or the
    // time-out; nullopt when the time ran out.
    std::optional<MpvEndFile> waitForEndFile(
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool waitForFileLoaded(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Every event drained so far, in order (MPV_EVENT_*), and every END_FILE.
    QList<mpv_event_id> events() const { return events_; }
    QList<MpvEndFile> endFiles() const { return endFiles_; }
    // False once an event was drained off the UI thread.
    bool drainedOnUiThread() const { return drainedOnUiThread_; }

    std::optional<double> doubleProperty(const char* name) const;
    // A property as mpv formats it as text (e.g. "track-list/0/type"), or nullopt.
    std::optional<QString> stringProperty(const char* name) const;

private:
    static void wakeup(void* self);
    void drain();

    mpv_handle* handle_ = nullptr;
    std::atomic<bool> drainQueued_ = false;
    QList<mpv_event_id> events_;
    QList<MpvEndFile> endFiles_;
    qsizetype endFilesTaken_ = 0;
    qsizetype fileLoadedTaken_ = 0;
    bool drainedOnUiThread_ = true;
};
