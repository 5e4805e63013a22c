#pragma once

#include "platform/completer.h"
#include "player/engine/player_engine.h"

#include <QString>
#include <QStringList>

#include <deque>

// An engine for fast tests: records every call in order and lets the test emit any
// engine event (Q_EMIT engine.positionChanged(...)). Opens complete at once (loaded unless
// `loadFails`), or wait for completeOpen() when `openMode` is hold.
class FakePlayerEngine : public PlayerEngine {
public:
    enum class OpenMode { immediate, hold };

    OpenMode openMode = OpenMode::immediate;
    QStringList calls;   // e.g. "open:/a.mp3", "volume:0", "seek:12000000"
    QStringList opened;  // every location opened, in order
    double engineVolume = 100.0;
    bool volumeReadFails = false;
    bool disposed = false;
    bool observingMetadata = false;
    // Every switch of the metadata watch, in order.
    QList<bool> metadataSwitches;
    // When set, a volume or rate request answers with the engine's own event, as libmpv does.
    bool echoSettings = true;
    // Immediate opens end in a failed load, as a missing file or a 404 does; `missing` makes
    // only those locations fail.
    bool loadFails = false;
    QStringList missing;

    QCoro::Task<bool> open(QString location) override {
        calls << QStringLiteral("open:") + location;
        opened << location;
        if (openMode == OpenMode::immediate) {
            // Like libmpv: the failure is reported before the open ends.
            const bool fails = loadFails || missing.contains(location);
            if (fails) Q_EMIT errorOccurred(location + QStringLiteral(": loading failed"));
            co_return !fails;
        }
        Completer<bool> done;
        pending_.push_back(done);
        co_return co_await done.future();
    }
    // Completes the oldest pending open (loaded or not); false when none waits. A given
    // error is reported first, as libmpv reports a failed load.
    bool completeOpen(bool loaded = true, const QString& error = {}) {
        if (!error.isEmpty()) Q_EMIT errorOccurred(error);
        while (!pending_.empty()) {
            auto next = pending_.front();
            pending_.pop_front();
            if (next.complete(loaded)) return true;
        }
        return false;
    }
    int pendingOpens() const {
        int n = 0;
        for (const auto& c : pending_) n += c.isCompleted() ? 0 : 1;
        return n;
    }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void playOrPause() override { calls << QStringLiteral("playOrPause"); }
    void seek(Duration position) override {
        calls << QStringLiteral("seek:") + QString::number(position.count());
    }
    void setVolume(double volume) override {
        calls << QStringLiteral("volume:") + QString::number(volume);
        engineVolume = volume;
        if (echoSettings) Q_EMIT volumeChanged(volume);
    }
    void setRate(double rate) override {
        calls << QStringLiteral("rate:") + QString::number(rate);
        if (echoSettings) Q_EMIT rateChanged(rate);
    }
    void stop() override {
        calls << QStringLiteral("stop");
        // Like libmpv, a stop ends whatever was still loading.
        for (auto& c : pending_) c.complete(false);
        pending_.clear();
    }
    double volume() override {
        if (volumeReadFails) throw std::runtime_error("volume unreadable");
        return engineVolume;
    }
    void observeMetadata(bool on) override {
        metadataSwitches << on;
        observingMetadata = on;
    }
    void dispose() override {
        calls << QStringLiteral("dispose");
        disposed = true;
    }

    // The calls of one kind, e.g. callsStartingWith("volume:").
    QStringList callsStartingWith(const QString& prefix) const {
        QStringList out;
        for (const auto& c : calls) {
            if (c.startsWith(prefix)) out << c;
        }
        return out;
    }

private:
    std::deque<Completer<bool>> pending_;
};
