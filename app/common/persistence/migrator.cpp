#include "common/persistence/migrator.h"

#include "common/persistence/sql_connection.h"
#include "common/persistence/tables.h"
#include "extensions/string_x.h"
#include "platform/logger.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

struct Migrator::Run {
    SqlConnection& connection;
    const Hooks& hooks;
    int step = 0;

    void exec(const QString& sql) {
        if (hooks.beforeStep) hooks.beforeStep(step);
        ++step;
        connection.exec(sql);
    }
};

namespace {
const QString kFillTrackNameKeys =
    u"UPDATE track_table SET name_folded = casefold(name), sort_key = natural_key(name)"
    " WHERE sort_key IS NULL"_s;
}  // namespace

void Migrator::fillTrackNameKeys(SqlConnection& connection) {
    connection.execute(kFillTrackNameKeys);
}

int Migrator::userVersion(SqlConnection& connection) {
    const auto v = connection.queryValue(u"PRAGMA user_version"_s);
    return v && std::holds_alternative<qint64>(*v) ? int(std::get<qint64>(*v)) : 0;
}

void Migrator::open(SqlConnection& connection, const Hooks& hooks) {
    // Cheap check first, so an up-to-date file takes no write lock.
    if (userVersion(connection) == schemaVersion) return;
    Run run{connection, hooks};
    connection.transaction([&](SqlConnection& c) {
        const int from = userVersion(c);  // again, under the lock
        if (from == schemaVersion) return;
        if (from == 0) {
            create(run);
        } else {
            if (from > schemaVersion)
                Logger::w(
                    u"Database written by a newer version (user_version %1), setting it to %2"_s
                        .arg(from)
                        .arg(schemaVersion),
                    u"Database"_s);
            upgrade(run, from);
        }
        run.exec(u"PRAGMA user_version = %1"_s.arg(schemaVersion));
    });
}

void Migrator::create(Run& run) {
    for (const TableInfo* table : DatabaseSchema::tables) run.exec(table->createSql());
    // IF NOT EXISTS: a file left between the index and the version write must open again.
    run.exec(DatabaseSchema::contentUrlIndex.createSql(true));
    run.exec(DatabaseSchema::trackOrderIndex.createSql(true));
    run.exec(DatabaseSchema::trackFoldedNameIndex.createSql(true));
}

void Migrator::upgrade(Run& run, int from) {
    if (from < 2) run.exec(DatabaseSchema::contentUrlIndex.createSql(true));
    if (from < 3) {
        run.exec(PodcastGenreTable::info.createSql());
        run.exec(PodcastGenreRelationTable::info.createSql());
    }
    if (from < 4) {
        run.exec(u"DROP TABLE IF EXISTS "_s + PodcastGenreRelationTable::info.name() + u';');
        run.exec(PodcastGenreRelationTable::info.createSql());
    }
    if (from < 5) {
        for (const ColumnInfo& column : StarredStationTable::info.columns)
            if (QLatin1StringView(column.sqlName) != "uuid"_L1)
                addColumnIfMissing(run, StarredStationTable::info, column);
    }
    if (from < 6)
        addColumnIfMissing(run, PodcastTable::info, *PodcastTable::info.column(u"subscribed"_s));
    if (from < 7) {
        // The titles' folded names and order keys, filled for the stored titles (and for rows
        // that a version without them wrote since).
        for (const char* column : {"name_folded", "sort_key"})
            addColumnIfMissing(run, TrackTable::info,
                               *TrackTable::info.column(QString::fromLatin1(column)));
        run.exec(DatabaseSchema::trackOrderIndex.createSql(true));
        run.exec(DatabaseSchema::trackFoldedNameIndex.createSql(true));
        run.exec(kFillTrackNameKeys);
    }
    if (from < 8) decodeStoredPodcastTexts(run.connection);
}

namespace {

// An address a feed gave relative to itself, against the feed's address; others as they are.
std::optional<QString> resolvedAgainst(const std::optional<QString>& address, const QString& feed) {
    if (!address || address->isEmpty()) return address;
    const QUrl url(*address);
    const QUrl base(feed);
    if (!url.isValid() || !url.isRelative() || base.isRelative()) return address;
    return base.resolved(url).toString(QUrl::FullyEncoded);
}

}  // namespace

// Versions before 8 stored podcast names and titles as the feed or directory gave them and
// decoded HTML references only to show them, which also dropped "<templates>". They are
// decoded where they enter now and shown as stored, so the stored ones are decoded here, once,
// to show as before ("Tom &amp; Jerry" stays "Tom & Jerry"). Addresses a feed gave relative
// to itself ("/cover.png") are resolved against the feed's address.
void Migrator::decodeStoredPodcastTexts(SqlConnection& c) {
    struct Podcast {
        QString feedUrl, name, artist;
        std::optional<QString> image;
    };
    QList<Podcast> podcasts;
    c.query(u"SELECT feed_url, name, artist, image_url FROM podcast_table"_s, {},
            [&](SqlStatement& st) {
                podcasts.append({st.text(0), st.text(1), st.text(2), st.optionalText(3)});
            });
    for (const Podcast& p : podcasts) {
        const QString name = NullableStringX::decodeHtmlReferences(p.name);
        const QString artist = NullableStringX::decodeHtmlReferences(p.artist);
        const std::optional<QString> image = resolvedAgainst(p.image, p.feedUrl);
        if (name == p.name && artist == p.artist && image == p.image) continue;
        c.execute(
            u"UPDATE podcast_table SET name = ?, artist = ?, image_url = ? WHERE feed_url = ?"_s,
            {name, artist, image ? SqlValue(*image) : SqlValue(), p.feedUrl});
    }

    struct Episode {
        QString feedUrl, contentUrl, title;
        std::optional<QString> image;
    };
    QList<Episode> episodes;
    c.query(
        u"SELECT podcast_feed_url, content_url, title, image_url FROM podcast_episode_table"
        " WHERE title LIKE '%&%' OR content_url NOT LIKE '%://%'"
        " OR (image_url IS NOT NULL AND image_url NOT LIKE '%://%')"_s,
        {}, [&](SqlStatement& st) {
            episodes.append({st.text(0), st.text(1), st.text(2), st.optionalText(3)});
        });
    for (const Episode& e : episodes) {
        const QString content = resolvedAgainst(e.contentUrl, e.feedUrl).value_or(e.contentUrl);
        if (content != e.contentUrl &&
            c.queryValue(u"SELECT 1 FROM podcast_episode_table WHERE content_url = ?"_s,
                         {content})) {
            // A later load stored the episode under its full address already; the relative row
            // never played.
            c.execute(u"DELETE FROM podcast_episode_table WHERE content_url = ?"_s, {e.contentUrl});
            continue;
        }
        const std::optional<QString> image = resolvedAgainst(e.image, e.feedUrl);
        c.execute(
            u"UPDATE podcast_episode_table SET content_url = ?, title = ?, image_url = ?"
            " WHERE content_url = ?"_s,
            {content, NullableStringX::decodeHtmlReferences(e.title),
             image ? SqlValue(*image) : SqlValue(), e.contentUrl});
    }

    // The player's last audio, when it is an episode.
    const auto json = c.queryValue(u"SELECT audio_json FROM player_state_table WHERE id = 1"_s);
    if (!json || !std::holds_alternative<QString>(*json)) return;
    QJsonObject audio = QJsonDocument::fromJson(std::get<QString>(*json).toUtf8()).object();
    if (audio.value(u"audioType"_s).toString() != u"podcast"_s) return;
    for (const QString& key : {u"podcastTitle"_s, u"title"_s, u"copyright"_s})
        if (audio.value(key).isString())
            audio.insert(key, NullableStringX::decodeHtmlReferences(audio.value(key).toString()));
    c.execute(u"UPDATE player_state_table SET audio_json = ? WHERE id = 1"_s,
              {QString::fromUtf8(QJsonDocument(audio).toJson(QJsonDocument::Compact))});
}

void Migrator::addColumnIfMissing(Run& run, const TableInfo& table, const ColumnInfo& column) {
    QSet<QString> names;
    run.connection.query(u"PRAGMA table_info(%1)"_s.arg(table.quotedName()), {},
                         [&](SqlStatement& row) { names.insert(row.text(1)); });
    if (names.contains(column.name())) return;
    run.exec(u"ALTER TABLE "_s + table.quotedName() + u" ADD COLUMN "_s + column.definitionSql() +
             u';');
}
