#pragma once

#include "player/data/duration.h"
#include "player/engine/engine_track.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

// The one media player the service drives. Every signal is emitted on the UI thread.
// The service subscribes to the signals it needs and cancels by disconnecting.
class PlayerEngine : public QObject {
    Q_OBJECT
public:
    explicit PlayerEngine(QObject* parent = nullptr) : QObject(parent) {}
    ~PlayerEngine() override = default;

    // Loads `location` (a plain path or an http/https/file URL), replacing what plays,
    // and starts playing. Completes when the file has loaded (true) or its load has ended
    // (failed, replaced or stopped: false); a failure is reported through errorOccurred, not
    // thrown. Has no time-out of its own.
    virtual QCoro::Task<bool> open(QString location) = 0;
    // At the end of a title (which stays loaded, not playing), play and playOrPause start it
    // again from its beginning.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playOrPause() = 0;
    virtual void seek(Duration position) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setRate(double rate) = 0;
    // Stops playback and unloads the media; a pending open completes.
    virtual void stop() = 0;
    // The engine's current volume (0 to 100). Throws when it cannot be read.
    virtual double volume() = 0;
    // Switches delivery of the stream's metadata (metadataChanged) on or off.
    virtual void observeMetadata(bool on) = 0;
    // Releases the underlying player; every later call does nothing.
    virtual void dispose() = 0;
    // Starts loading the underlying player ahead of its first use, without waiting for it;
    // an engine that loads late loads at its first open otherwise.
    virtual void load() {}

Q_SIGNALS:
    void playingChanged(bool playing);
    void errorOccurred(QString message);
    void durationChanged(Duration duration);
    void positionChanged(Duration position);
    void bufferChanged(Duration buffer);
    // True once when the media reaches its end.
    void completed(bool completed);
    void volumeChanged(double volume);
    void rateChanged(double rate);
    void tracksChanged(QList<EngineTrack> tracks);
    // The stream's metadata as a JSON object text, while observed.
    void metadataChanged(QString json);
    // True while playback waits for the network to fill the cache.
    void bufferingChanged(bool buffering);
};
