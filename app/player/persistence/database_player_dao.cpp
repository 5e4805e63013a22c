/*
 * Stores the player state in one fixed row and the listening positions in the episode table. Each
 * method packs its work into a lambda that the shared Database runs with a connection, and returns
 * the resulting task. The lambdas capture arguments by value, since they may run after the
 * caller's own are gone. The two methods that take a list use a transaction, so their updates
 * succeed or fail together.
 */
#include "player/persistence/database_player_dao.h"

#include "common/persistence/database.h"

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kStateRowId = 1;
// SQLite limits the parameters of one statement; larger URL lists go in chunks.
constexpr qsizetype kUrlsPerStatement = 500;

// The cast truncates toward zero: 1999 microseconds become 1 ms.
qint64 wholeMilliseconds(Duration value) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(value).count();
}

}  // namespace

DatabasePlayerDao::DatabasePlayerDao(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

QCoro::Task<void> DatabasePlayerDao::setPlayerState(PlayerStateRecord state) {
    return database_->run([state](SqlConnection& c) {
        PlayerStateTableCompanion row = PlayerStateTableCompanion::insert();
        // The fixed id makes the upsert replace the existing row instead of adding a second.
        row.id = kStateRowId;
        row.audioJson = state.audioJson;
        row.position = state.position;
        row.duration = state.duration;
        row.volume = state.volume;
        row.rate = state.rate;
        c.insert(row, InsertMode::upsert);
    });
}

QCoro::Task<PlayerStateRecord> DatabasePlayerDao::getPlayerState() {
    return database_->run([](SqlConnection& c) {
        const auto rows = c.select<PlayerStateTableData>(u"id = ?"_s, {kStateRowId}, u"LIMIT 1"_s);
        if (rows.isEmpty()) return PlayerStateRecord{};
        const auto& row = rows.first();
        // Values are matched by order, not by name: duration goes before position and rate before
        // volume, unlike in setPlayerState.
        return PlayerStateRecord{row.audioJson, row.duration, row.position, row.rate, row.volume};
    });
}

QCoro::Task<void> DatabasePlayerDao::deletePlayerState() {
    return database_->run([](SqlConnection& c) { c.deleteWhere(PlayerStateTable::info); });
}

QCoro::Task<QHash<QString, Duration>> DatabasePlayerDao::getLastPositions() {
    return database_->run([](SqlConnection& c) {
        QHash<QString, Duration> positions;
        // Resets write 0 rather than null, and this filter leaves out both.
        c.query(
            u"SELECT content_url, position_ms FROM podcast_episode_table WHERE position_ms > 0"_s,
            {}, [&](SqlStatement& row) {
                positions.insert(row.text(0), std::chrono::milliseconds(row.integer(1)));
            });
        return positions;
    });
}

QCoro::Task<void> DatabasePlayerDao::addLastPosition(QString url, Duration position) {
    return database_->run([url, ms = wholeMilliseconds(position)](SqlConnection& c) {
        PodcastEpisodeTableCompanion row;
        row.positionMs = ms;
        c.update(row, u"content_url = ?"_s, {url});
    });
}

QCoro::Task<void> DatabasePlayerDao::addLastPositions(QList<Audio> audios) {
    return database_->transaction([audios](SqlConnection& c) {
        for (const auto& audio : audios) {
            // Without a URL there is no row to match, and without a duration nothing to write.
            if (!audio.url() || !audio.durationMs()) continue;
            const auto ms = static_cast<qint64>(*audio.durationMs());
            PodcastEpisodeTableCompanion row;
            row.durationMs = std::optional<qint64>(ms);
            row.positionMs = ms;
            c.update(row, u"content_url = ?"_s, {*audio.url()});
        }
    });
}

QCoro::Task<void> DatabasePlayerDao::deleteLastPositions(QList<Audio> audios) {
    QStringList urls;
    for (const auto& audio : audios) {
        if (audio.url()) urls << *audio.url();
    }
    return database_->transaction([urls](SqlConnection& c) {
        // With 1200 URLs this runs three updates, of 500, 500 and 200; an empty list runs none.
        for (qsizetype start = 0; start < urls.size(); start += kUrlsPerStatement) {
            const QStringList chunk = urls.mid(start, kUrlsPerStatement);
            SqlArgs args;
            QStringList marks;
            for (const auto& url : chunk) {
                // One mark per argument, as the counts must match; the URLs are bound rather than
                // spliced into the SQL text.
                args << url;
                marks << u"?"_s;
            }
            PodcastEpisodeTableCompanion row;
            row.positionMs = qint64(0);
            c.update(row, u"content_url IN ("_s + marks.join(u',') + u')', args);
        }
    });
}

QCoro::Task<void> DatabasePlayerDao::resetAllLastPositions() {
    return database_->run([](SqlConnection& c) {
        PodcastEpisodeTableCompanion row;
        row.positionMs = qint64(0);
        // The condition 1 is true for every row, so the whole table is updated.
        c.update(row, u"1"_s);
    });
}
