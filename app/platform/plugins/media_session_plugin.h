#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// What the system's now-playing display shows about playback.
struct MediaSessionState {
    bool playing = false;
    // Nothing is loaded: the display drops the item until playback is ready again.
    bool idle = false;
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canSeek = false;
    qint64 positionMs = 0;
    // The playback rate: the display advances the position at this speed between updates.
    double rate = 1.0;
};

// The item on the system's now-playing display.
struct MediaSessionItem {
    QString id;
    QString title;
    QString artist;
    QString album;
    std::optional<qint64> durationMs;
    std::optional<QUrl> artUri;
};

// The system's media controls: the now-playing display and the media keys. Commands of the
// system arrive as signals on the UI thread.
class MediaSessionPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaSessionPlugin() override = default;

    virtual void setPlaybackState(const MediaSessionState& state) = 0;
    // None clears the display.
    virtual void setMediaItem(const std::optional<MediaSessionItem>& item) = 0;

Q_SIGNALS:
    void playRequested();
    void pauseRequested();
    void playPauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    // An absolute position in the shown item; the session drops requests for another item.
    void seekRequested(qint64 positionMs);
    // A jump relative to the shown position (the system's rewind and fast forward).
    void seekByRequested(qint64 offsetMs);
};
