/*
 * Stands in for the database, the title reporter, the cover lookup and the download lookup, so
 * player code can run without them. Each fake keeps its data in public members that a test fills
 * before a call and reads after it. The coroutine bodies run to their end without suspending,
 * except a cover request held by its gate. The saved state and the episode positions are kept
 * apart, so deleting one leaves the other as it was.
 */
#pragma once

#include "common/service/cover_source.h"
#include "platform/completer.h"
#include "player/persistence/player_dao.h"
#include "player/service/download_path_source.h"
#include "player/service/title_reporter.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

// An in-memory saved state and episode table. `fail` makes every call throw.
class FakePlayerDao : public PlayerDao {
public:
    // While this is empty, getPlayerState answers a default record, so a first start looks like a
    // row with nothing in it and not like an error.
    std::optional<PlayerStateRecord> row;
    // Episode rows: URL to (position ms, duration ms).
    QHash<QString, std::pair<qint64, std::optional<qint64>>> episodes;
    bool fail = false;
    // Counts setPlayerState alone; deletes and episode updates leave it unchanged.
    int writes = 0;

    QCoro::Task<void> setPlayerState(PlayerStateRecord state) override {
        check();
        row = state;
        ++writes;
        co_return;
    }
    QCoro::Task<PlayerStateRecord> getPlayerState() override {
        check();
        co_return row.value_or(PlayerStateRecord{});
    }
    QCoro::Task<void> deletePlayerState() override {
        check();
        row.reset();
        co_return;
    }
    QCoro::Task<QHash<QString, Duration>> getLastPositions() override {
        check();
        QHash<QString, Duration> out;
        for (auto it = episodes.cbegin(); it != episodes.cend(); ++it) {
            // Zero stands for unplayed, which is why deleting and resetting positions write 0 and
            // keep the row.
            if (it->first > 0) out.insert(it.key(), std::chrono::milliseconds(it->first));
        }
        co_return out;
    }
    QCoro::Task<void> addLastPosition(QString url, Duration position) override {
        check();
        // An unknown URL is ignored, so a test has to insert the episode first. 42 s is stored as
        // 42000.
        if (episodes.contains(url)) {
            episodes[url].first =
                std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
        }
        co_return;
    }
    QCoro::Task<void> addLastPositions(QList<Audio> audios) override {
        check();
        for (const auto& a : audios) {
            if (a.url() && episodes.contains(*a.url())) {
                // Played means the position equals the duration: an episode of 60 s becomes
                // {60000, 60000}.
                episodes[*a.url()] = {qint64(*a.durationMs()), qint64(*a.durationMs())};
            }
        }
        co_return;
    }
    QCoro::Task<void> deleteLastPositions(QList<Audio> audios) override {
        check();
        for (const auto& a : audios) {
            if (a.url() && episodes.contains(*a.url())) episodes[*a.url()].first = 0;
        }
        co_return;
    }
    QCoro::Task<void> resetAllLastPositions() override {
        check();
        for (auto& e : episodes) e.first = 0;
        co_return;
    }

private:
    // Called inside the coroutines and before they touch any data, so the exception surfaces where
    // the task is awaited and a failed call changes nothing.
    void check() const {
        if (fail) throw std::runtime_error("database is gone");
    }
};

class FakeTitleReporter : public TitleReporter {
public:
    QStringList reports;  // "artist|title"
    QCoro::Task<void> exposeTitleOnline(QString artist, QString title) override {
        reports << artist + u'|' + title;
        co_return;
    }
};

class FakeCoverSource : public CoverSource {
public:
    QHash<qint64, QByteArray> covers;
    QList<qint64> asked;
    // While set, covers are answered only once it completes.
    std::optional<Completer<void>> gate;
    QCoro::Task<std::optional<QByteArray>> getCover(qint64 albumId) override {
        // Noted before the gate, so a test can see a request that is still held.
        asked << albumId;
        if (gate) {
            const Future<void> opened = gate->future();
            co_await opened;
        }
        if (!covers.contains(albumId)) co_return std::nullopt;
        co_return covers.value(albumId);
    }
    QCoro::Task<std::optional<QUrl>> createMediaControlsArtUri(Audio audio) override {
        if (audio.imageUrl()) co_return QUrl(*audio.imageUrl());
        co_return std::nullopt;
    }
};

class FakeDownloadPathSource : public DownloadPathSource {
public:
    QHash<QString, QString> paths;  // URL to local file
    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override {
        if (!audio || !audio->url() || !paths.contains(*audio->url())) return std::nullopt;
        return paths.value(*audio->url());
    }
};
