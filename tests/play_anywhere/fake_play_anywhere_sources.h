/*
 * Stands in for the real lookups in tests of playing a page by its id. Every lookup goes through
 * gate(), which records the call and, while holding, suspends the coroutine until release()
 * completes its turn. The table is read after the gate, so an entry changed while a lookup waits
 * still shows in its answer.
 */
#pragma once

#include "app/play_anywhere/play_anywhere_sources.h"
#include "platform/completer.h"

#include <QHash>
#include <QStringList>

#include <deque>

// Answers from tables. Every lookup is recorded ("album:42"); with `hold` set, a lookup
// waits until release() hands out its answer, oldest first, so tests can order answers.
class FakePlayAnywhereSources : public PlayAnywhereSources {
public:
    QHash<QString, QList<Audio>> playlists;
    QList<Audio> liked;
    QHash<qint64, QList<Audio>> albums;
    QHash<QString, QList<Audio>> artists;
    QHash<QString, Audio> stations;
    QHash<QString, QList<Audio>> feeds;
    QStringList calls;
    bool hold = false;

    // Lets the oldest held lookup answer; false when none waits.
    bool release() {
        if (held_.empty()) return false;
        auto next = held_.front();
        // The entry leaves the queue before it completes, so code that runs on completion sees a
        // queue without it.
        held_.pop_front();
        next.complete();
        return true;
    }
    int heldCount() const { return int(held_.size()); }

    QCoro::Task<std::optional<QList<Audio>>> findPlaylist(QString name) override {
        co_await gate(QStringLiteral("playlist:") + name);
        // A missing name gives nullopt, but a stored empty list comes back as an empty list, so a
        // test can tell a lost playlist from an empty one.
        if (!playlists.contains(name)) co_return std::nullopt;
        co_return playlists.value(name);
    }
    QCoro::Task<QList<Audio>> findLikedAudios() override {
        co_await gate(QStringLiteral("liked"));
        co_return liked;
    }
    QCoro::Task<QList<Audio>> findAlbum(qint64 albumId) override {
        co_await gate(QStringLiteral("album:") + QString::number(albumId));
        co_return albums.value(albumId);
    }
    QCoro::Task<QList<Audio>> findTitlesOfArtist(QString artist) override {
        co_await gate(QStringLiteral("artist:") + artist);
        co_return artists.value(artist);
    }
    QCoro::Task<std::optional<Audio>> findStation(QString uuid) override {
        co_await gate(QStringLiteral("station:") + uuid);
        if (!stations.contains(uuid)) co_return std::nullopt;
        co_return stations.value(uuid);
    }
    QCoro::Task<QList<Audio>> findEpisodes(QString feedUrl) override {
        co_await gate(QStringLiteral("feed:") + feedUrl);
        co_return feeds.value(feedUrl);
    }

private:
    QCoro::Task<void> gate(QString call) {
        calls << call;
        // The flag is read once per lookup: clearing it lets later lookups through but does not
        // wake those already held.
        if (!hold) co_return;
        Completer<void> open;
        held_.push_back(open);
        co_await open.future();
    }

    std::deque<Completer<void>> held_;
};
