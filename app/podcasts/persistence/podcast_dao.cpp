/*
 * Runs the SQL behind the stored podcasts, episodes, update marks, genres and downloads. A method
 * packs its arguments by value into a lambda and hands it to the database's run, or to transaction
 * where several statements must hold together; the returned task delivers the result. Reads of one
 * podcast go through podcastRow, episode lists through readEpisodes, and lists of feeds or URLs
 * through feedColumn, while deletion by feed ends in deleteFeeds. A feed without a row is not an
 * error: reads answer with nothing, false or a default, and updates change no row.
 */
#include "podcasts/persistence/podcast_dao.h"

#include "common/persistence/captured_rows.h"
#include "common/persistence/database.h"
#include "common/persistence/tables.h"
#include "platform/logger.h"
#include "platform/parallel.h"

#include <QFileInfo>
#include <QTimeZone>

#include <filesystem>
#include <stdexcept>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

const QString podcastDaoTag = u"PodcastDao"_s;

// Log text only: feeds a and b give "{a, b}", and an empty set gives "{}".
QString braced(const OrderedStringSet& set) {
    return u"{"_s + set.values().join(u", "_s) + u"}"_s;
}

// Takes the open connection rather than starting a job of its own, so a caller can combine it with
// other statements in the same job, as setPodcastSubscription and getWholeStoredEpisodes do.
std::optional<PodcastTableData> podcastRow(SqlConnection& c, const QString& feedUrl) {
    const auto rows = c.select<PodcastTableData>(u"feed_url = ?"_s, {feedUrl}, u"LIMIT 1"_s);
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

// The columns of an episode that its list shows, in the order readEpisodes reads them.
const QString episodeColumns =
    u"content_url, title, episode_description, podcast_description, publication_date, "
    "duration_ms, image_url"_s;

// Read by column, not as a row record: the record's date-time is a local time, which asks the
// system for its zone on every row, and a podcast has thousands of episodes whose list needs
// only the instant.
Audio episodeOf(const CapturedRows::Row& row, const std::optional<PodcastTableData>& podcast,
                const QString& feedUrl, const QString& podcastDescription) {
    // The numbers passed to row are positions in episodeColumns, so a column added or moved there
    // must be followed here and in readEpisodes. Column 3, the podcast description, is not read
    // here because the caller passes it in already decoded.
    AudioData a;
    a.url = row.text(0);
    a.audioType = AudioType::podcast;
    a.title = row.text(1);
    if (const auto duration = row.optionalInteger(5)) a.durationMs = double(*duration);
    // The podcast's own picture wins. The episode's picture, column 6, serves only when the
    // podcast has no row or its row has no picture.
    const std::optional<QString> image =
        podcast && podcast->imageUrl ? podcast->imageUrl : row.optionalText(6);
    a.imageUrl = image;
    a.albumArtUrl = image;
    a.feedUrl = feedUrl;
    if (podcast) {
        a.podcastTitle = podcast->name;
        a.copyright = podcast->artist;
    }
    a.podcastDescription = podcastDescription;
    a.episodeDescription = row.text(2);
    // The column holds seconds and the record takes milliseconds: 1700000000 becomes
    // 1700000000000.
    a.publicationDate = row.integer(4) * 1000;
    return Audio(std::move(a));
}

// The rows are copied raw and turned into records on all cores: a long podcast's records are
// most of the read. The content URL is the table's key, so each episode comes once.
QList<Audio> readEpisodes(SqlConnection& c, const std::optional<PodcastTableData>& podcast,
                          const QString& feedUrl) {
    // Names for the first five columns, in the order of episodeColumns, used to report a null.
    // Duration and image, columns 5 and 6, may be null and are read as optional values instead.
    static const char* const required[] = {"content_url", "title", "episode_description",
                                           "podcast_description", "publication_date"};
    // The size must equal the number of columns in episodeColumns, which is seven.
    CapturedRows rows(7);
    c.query(
        u"SELECT "_s + episodeColumns + u" FROM podcast_episode_table WHERE podcast_feed_url = ?"_s,
        {feedUrl}, [&](SqlStatement& st) {
            // Nulls are refused here, while the statement is still being stepped, so episodeOf can
            // read columns 0 to 4 without testing them.
            for (int column = 0; column < 5; ++column)
                st.requireNotNull(column, "podcast_episode_table", required[column]);
            rows.append(st);
        });
    constexpr qsizetype kPerChunk = 500;
    auto fill = [&](QList<Audio>& part, qsizetype begin, qsizetype end) {
        // Every episode carries its podcast's description: one copy serves a run of them.
        QByteArrayView lastDescription;
        // These are locals of the chunk, so chunks filled at the same time share no decoded string
        // and need no lock.
        QString description;
        for (qsizetype i = begin; i < end; ++i) {
            const CapturedRows::Row row = rows.row(i);
            // The bytes are compared before decoding, so a run of 500 equal descriptions is
            // decoded once. The test for the first row is needed because an empty description
            // equals the initial empty view and would otherwise never be read.
            if (i == begin || row.utf8(3) != lastDescription) {
                lastDescription = row.utf8(3);
                description = row.text(3);
            }
            part.append(episodeOf(row, podcast, feedUrl, description));
        }
    };
    return Parallel::collect<Audio>(rows.size(), kPerChunk, fill);
}

// Collects column 0 of whatever the SQL returns, which must be text. The set drops duplicates, and
// its order follows the rows, so a caller that needs an order must ask for it in the SQL.
OrderedStringSet feedColumn(SqlConnection& c, const QString& sql, const SqlArgs& args = {}) {
    OrderedStringSet out;
    c.query(sql, args, [&](SqlStatement& st) { out.insert(st.text(0)); });
    return out;
}

// Must run inside a transaction, as both callers do, or a failure midway would leave a podcast
// half deleted. Two of the tables call the column podcast_feed_url and the other three feed_url.
// Genre names stay, since other feeds may share them; only the links to them go. Downloaded files
// on disk are not touched.
void deleteFeeds(SqlConnection& c, const OrderedStringSet& feeds) {
    const QString list = sqlJsonSet(feeds.values());
    c.deleteWhere(PodcastEpisodeTable::info, u"podcast_feed_url"_s + sqlInJsonSet, {list});
    c.deleteWhere(PodcastUpdateTable::info, u"podcast_feed_url"_s + sqlInJsonSet, {list});
    c.deleteWhere(DownloadTable::info, u"feed_url"_s + sqlInJsonSet, {list});
    c.deleteWhere(PodcastTable::info, u"feed_url"_s + sqlInJsonSet, {list});
    c.deleteWhere(PodcastGenreRelationTable::info, u"feed_url"_s + sqlInJsonSet, {list});
}

// A missing file gives false without an error. An error means the file could not be looked up, for
// instance in a folder that may not be read; throwing then keeps cleanUpDownloadMismatches from
// taking the file for gone and dropping its row.
bool fileExists(const QString& path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::path(path.toStdString()), error);
    if (error) throw std::runtime_error("Cannot check existence of file");
    return exists;
}

// A file this program wrote, still a plain file right inside the folder, not a link.
bool isOwnedPlainFileIn(const QString& path, const QString& canonicalFolder) {
    const QFileInfo info(path);
    // The link test has to come with the file test, because isFile follows a link and would accept
    // one that points to a file. Comparing the parent's canonical path then refuses files in
    // subfolders: for folder /d, /d/a.mp3 passes and /d/x/a.mp3 does not.
    if (info.isSymLink() || !info.isFile()) return false;
    return QFileInfo(info.absolutePath()).canonicalFilePath() == canonicalFolder;
}

}  // namespace

// An empty clock falls back to the current time in UTC. Passing one lets the caller fix the time
// that addPodcast, upsertPodcast and upsertEpisodes store.
PodcastDao::PodcastDao(std::shared_ptr<Database> database, Now now)
    : db_(std::move(database)),
      now_(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })) {}

QCoro::Task<void> PodcastDao::addPodcast(QString copyright, QString feedUrl,
                                         std::optional<QString> imageUrl, QString title,
                                         bool subscribed) {
    // The clock is read here, before the job is queued, so the stored time is that of the call and
    // not of the moment the database gets to it.
    auto row = PodcastTableCompanion::insert(feedUrl, title, copyright, QString(u""_s), now_());
    row.imageUrl = imageUrl;
    row.subscribed = subscribed;
    return db_->run([row](SqlConnection& c) { c.insert(row, InsertMode::insertOrReplace); });
}

QCoro::Task<void> PodcastDao::upsertPodcast(QString copyright, QString feedUrl,
                                            std::optional<QString> imageUrl, QString title,
                                            bool subscribed) {
    const QDateTime now = now_();
    // The update and the possible insert share one transaction, so no other write can add the feed
    // between them. The time was read beforehand, which leaves the lambda with copies only and no
    // use of the DAO itself.
    return db_->transaction([=](SqlConnection& c) {
        // Fields left unset in a companion are not written. That is how subscribed and ascending
        // survive for an existing row, so they must not be set here.
        PodcastTableCompanion changed;
        changed.name = title;
        changed.artist = copyright;
        changed.description = QString(u""_s);
        changed.imageUrl = imageUrl;
        changed.lastUpdated = now;
        // The count of changed rows tells whether the feed was stored: one or more means the row
        // is up to date, zero means it must be inserted.
        if (c.update(changed, u"feed_url = ?"_s, {feedUrl}) > 0) return;
        auto row = PodcastTableCompanion::insert(feedUrl, title, copyright, QString(u""_s), now);
        row.imageUrl = imageUrl;
        row.subscribed = subscribed;
        c.insert(row);
    });
}

QCoro::Task<std::optional<PodcastTableData>> PodcastDao::getPodcastData(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) { return podcastRow(c, feedUrl); });
}

// Nothing comes back both for an unknown feed and for a stored podcast without a picture; use
// getPodcastData to tell them apart.
QCoro::Task<std::optional<QString>> PodcastDao::getPodcastImage(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) -> std::optional<QString> {
        const auto row = podcastRow(c, feedUrl);
        return row ? row->imageUrl : std::nullopt;
    });
}

QCoro::Task<std::optional<QString>> PodcastDao::getPodcastName(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) -> std::optional<QString> {
        const auto row = podcastRow(c, feedUrl);
        if (!row) return std::nullopt;
        return row->name;
    });
}

QCoro::Task<std::optional<QString>> PodcastDao::getPodcastLastUpdated(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) -> std::optional<QString> {
        const auto row = podcastRow(c, feedUrl);
        if (!row) return std::nullopt;
        // Local time, with no zero padding: 7 March 2024, 09:05 gives "2024_3_7_9_5". Such texts
        // can be compared for equality but do not sort by time.
        const QDateTime t = row->lastUpdated.toLocalTime();
        return u"%1_%2_%3_%4_%5"_s.arg(t.date().year())
            .arg(t.date().month())
            .arg(t.date().day())
            .arg(t.time().hour())
            .arg(t.time().minute());
    });
}

// Changes the time alone. A feed that is not stored stays absent, since an update adds no row.
QCoro::Task<void> PodcastDao::addPodcastLastUpdated(QString feedUrl, QDateTime time) {
    PodcastTableCompanion changed;
    changed.lastUpdated = time;
    return db_->run(
        [changed, feedUrl](SqlConnection& c) { c.update(changed, u"feed_url = ?"_s, {feedUrl}); });
}

QCoro::Task<AudioSortOrder> PodcastDao::getPodcastOrder(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) {
        const auto row = podcastRow(c, feedUrl);
        // Descending is the default, so an unknown feed and a stored one that was never reordered
        // give the same answer.
        return row && row->ascending ? AudioSortOrder::ascending : AudioSortOrder::descending;
    });
}

QCoro::Task<void> PodcastDao::reorderPodcast(QString feedUrl, AudioSortOrder order) {
    PodcastTableCompanion changed;
    changed.ascending = order == AudioSortOrder::ascending;
    return db_->run(
        [changed, feedUrl](SqlConnection& c) { c.update(changed, u"feed_url = ?"_s, {feedUrl}); });
}

// The query sets no order, so callers should use the result for membership and not rely on its
// sequence.
QCoro::Task<OrderedStringSet> PodcastDao::ascendingPodcasts() {
    return db_->run([](SqlConnection& c) {
        return feedColumn(c, u"SELECT feed_url FROM podcast_table WHERE ascending = 1"_s);
    });
}

QCoro::Task<bool> PodcastDao::isPodcastSubscribed(QString feedUrl) {
    return getPodcastSubscriptionStatus(std::move(feedUrl));
}

QCoro::Task<bool> PodcastDao::getPodcastSubscriptionStatus(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) {
        const auto row = podcastRow(c, feedUrl);
        return row && row->subscribed;
    });
}

QCoro::Task<bool> PodcastDao::setPodcastSubscription(QString feedUrl, bool subscribed) {
    Logger::i(u"Setting podcast subscription for feedUrl: "_s + feedUrl + u" to "_s +
                  (subscribed ? u"true"_s : u"false"_s),
              podcastDaoTag);
    // The value is read back in the same job, so the answer is what the table holds after the
    // update. For a feed without a row the update changes nothing and the answer is false, even
    // when true was asked for.
    return db_->run([feedUrl, subscribed](SqlConnection& c) {
        PodcastTableCompanion changed;
        changed.subscribed = subscribed;
        c.update(changed, u"feed_url = ?"_s, {feedUrl});
        const auto row = podcastRow(c, feedUrl);
        return row && row->subscribed;
    });
}

QCoro::Task<void> PodcastDao::togglePodcastSubscription(QString feedUrl) {
    // The coroutine works through its own DAO, built from copies taken before the first
    // suspension. The object it was called on may be gone by the time an awaited job finishes.
    auto db = db_;
    PodcastDao self(db, now_);
    const bool status = co_await self.getPodcastSubscriptionStatus(feedUrl);
    const bool now = co_await self.setPodcastSubscription(feedUrl, !status);
    // This tests the value read back, not the one asked for. A stored feed that was subscribed
    // arrives here with false and loses its rows; a feed without a row also reads back false and
    // takes the same path, where there is no podcast row to delete.
    if (!now) {
        Logger::i(u"Unsubscribing from podcast: "_s + feedUrl, podcastDaoTag);
        OrderedStringSet feeds{feedUrl};
        auto deleting = self.deletePodcastAndFriends(std::move(feeds));
        co_await std::move(deleting);
    }
}

QCoro::Task<OrderedStringSet> PodcastDao::getSubscribedPodcasts() {
    return db_->run([](SqlConnection& c) {
        // The feed URL breaks ties, so podcasts with the same name keep a steady order between
        // reads.
        return feedColumn(
            c,
            u"SELECT feed_url FROM podcast_table WHERE subscribed = 1 ORDER BY name, feed_url"_s);
    });
}

QCoro::Task<std::optional<PodcastShortInfo>> PodcastDao::getPodcastShortInfo(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) -> std::optional<PodcastShortInfo> {
        const auto row = podcastRow(c, feedUrl);
        if (!row) return std::nullopt;
        return PodcastShortInfo{row->name, row->artist, row->imageUrl, row->description};
    });
}

// Each episode is written with the feed and podcast description given here, whatever the audio
// itself carries. The whole list is one transaction, so a failure on one episode undoes those
// before it.
QCoro::Task<void> PodcastDao::upsertEpisodes(QList<Audio> audios, QString feedUrl,
                                             std::optional<QString> podcastDescription) {
    const QDateTime now = now_();
    return db_->transaction([audios = std::move(audios), feedUrl, podcastDescription,
                             now](SqlConnection& c) {
        for (const Audio& audio : audios) {
            // The URL is the key of the episode table, so an audio without one cannot be stored
            // and is passed over while the rest go on.
            if (!audio.url()) continue;
            // An episode without a date gets the time of the call. The time is read once, so all
            // undated episodes in the list share it.
            const QDateTime published =
                audio.publicationDate()
                    ? QDateTime::fromMSecsSinceEpoch(*audio.publicationDate(), Qt::UTC)
                    : now;
            auto row = PodcastEpisodeTableCompanion::insert(
                feedUrl, audio.title().value_or(QString()),
                audio.episodeDescription().value_or(QString()),
                podcastDescription.value_or(QString()), *audio.url(), published);
            // The fraction is cut off, not rounded: 61500.7 ms is stored as 61500.
            row.durationMs = audio.durationMs() ? std::optional<qint64>(qint64(*audio.durationMs()))
                                                : std::nullopt;
            row.imageUrl = audio.imageUrl();
            // position_ms is not given: a new row takes 0, a stored one keeps its own.
            c.insert(row, InsertMode::upsert);
        }
    });
}

QCoro::Task<QList<Audio>> PodcastDao::getEpisodes(QString feedUrl) {
    // The podcast row and the episodes are read in one job. Without a podcast row the episodes
    // still come back, lacking the podcast's name and artist.
    return db_->run(
        [feedUrl](SqlConnection& c) { return readEpisodes(c, podcastRow(c, feedUrl), feedUrl); });
}

QCoro::Task<std::optional<QList<Audio>>> PodcastDao::getWholeStoredEpisodes(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) -> std::optional<QList<Audio>> {
        const auto podcast = podcastRow(c, feedUrl);
        // The picture is tested before the episodes are read, so an incomplete podcast costs one
        // small query and not the whole list.
        if (!podcast || !podcast->imageUrl) return std::nullopt;
        QList<Audio> episodes = readEpisodes(c, podcast, feedUrl);
        if (episodes.isEmpty()) return std::nullopt;
        return episodes;
    });
}

QCoro::Task<bool> PodcastDao::hasPodcastStoredEpisodes(QString feedUrl) {
    // Stops at the first match, so the cost does not grow with the number of episodes.
    return db_->run([feedUrl](SqlConnection& c) {
        return c
            .queryValue(u"SELECT 1 FROM podcast_episode_table WHERE podcast_feed_url = ? LIMIT 1"_s,
                        {feedUrl})
            .has_value();
    });
}

QCoro::Task<OrderedStringSet> PodcastDao::getStoredEpisodeUrls(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) {
        return feedColumn(
            c, u"SELECT content_url FROM podcast_episode_table WHERE podcast_feed_url = ?"_s,
            {feedUrl});
    });
}

// Matches on the content URL alone, which is the table's key, so no feed is needed. An episode
// that is not stored is left out without an error.
QCoro::Task<void> PodcastDao::updateAudioDuration(Audio audio) {
    PodcastEpisodeTableCompanion changed;
    changed.durationMs =
        audio.durationMs() ? std::optional<qint64>(qint64(*audio.durationMs())) : std::nullopt;
    const QString url = audio.url().value_or(QString(u""_s));
    return db_->run(
        [changed, url](SqlConnection& c) { c.update(changed, u"content_url = ?"_s, {url}); });
}

QCoro::Task<void> PodcastDao::addPodcastUpdate(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) {
        // A mark that clashes with a stored one is skipped, not replaced. The stored mark keeps
        // its id and with it its place in getPodcastUpdates, which sorts by id.
        c.insert(PodcastUpdateTableCompanion::insert(feedUrl), InsertMode::insertOrIgnore);
    });
}

QCoro::Task<OrderedStringSet> PodcastDao::getPodcastUpdates() {
    return db_->run([](SqlConnection& c) {
        return feedColumn(c, u"SELECT podcast_feed_url FROM podcast_update_table ORDER BY id"_s);
    });
}

QCoro::Task<void> PodcastDao::deletePodcastUpdate(QString feedUrl) {
    return db_->run([feedUrl](SqlConnection& c) {
        c.deleteWhere(PodcastUpdateTable::info, u"podcast_feed_url = ?"_s, {feedUrl});
    });
}

QCoro::Task<void> PodcastDao::addDownload(QString feedUrl, QString filePath, QString url) {
    return db_->run([feedUrl, filePath, url](SqlConnection& c) {
        // The companion takes URL, path, feed, while this method takes feed, path, URL. All three
        // are strings, so a mix-up would compile.
        c.insert(DownloadTableCompanion::insert(url, filePath, feedUrl),
                 InsertMode::insertOrReplace);
    });
}

// Removes rows only; the files themselves are left to the caller.
QCoro::Task<void> PodcastDao::deleteDownload(QStringList urls) {
    const QString list = sqlJsonSet(urls);
    return db_->run([list](SqlConnection& c) {
        c.deleteWhere(DownloadTable::info, u"url"_s + sqlInJsonSet, {list});
    });
}

// Builds both halves from the same rows. Two downloads of one feed give two paths but a single
// entry in the feeds.
QCoro::Task<PodcastDownloads> PodcastDao::getDownloads() {
    return db_->run([](SqlConnection& c) {
        PodcastDownloads out;
        for (const auto& row : c.select<DownloadTableData>({}, {}, u"ORDER BY rowid"_s)) {
            out.downloadFilePaths.insert(row.url, row.filePath);
            out.feedsWithDownloads.insert(row.feedUrl);
        }
        return out;
    });
}

QCoro::Task<PodcastDownloadsCleanUp> PodcastDao::cleanUpDownloadMismatches(
    OrderedStringMap paths, std::optional<QString> folder, OrderedStringSet feeds,
    QStringList ownedFiles) {
    // The job gathers what happened and the logging waits until it is done. A failed file deletion
    // travels back in failure instead of being thrown inside the job, so the files already deleted
    // are still logged before the exception.
    struct Outcome {
        PodcastDownloadsCleanUp result;
        QStringList missing;  // "path for URL: url"
        QStringList deleted;
        QString failure;
    };
    auto db = db_;
    auto job = [paths, folder, feeds, ownedFiles](SqlConnection& c) {
        // Starts from the caller's paths and feeds, so when no row has lost its file they come
        // back unchanged.
        Outcome o{{paths, feeds}, {}, {}, {}};
        const auto rows = c.select<DownloadTableData>({}, {}, u"ORDER BY rowid"_s);
        QStringList gone;
        for (const auto& row : rows) {
            // A lookup error throws here, before the first deletion, so neither rows nor files
            // have changed by then.
            if (fileExists(row.filePath)) continue;
            o.missing.append(row.filePath + u" for URL: "_s + row.url);
            gone.append(row.url);
        }
        if (!gone.isEmpty()) {
            c.deleteWhere(DownloadTable::info, u"url"_s + sqlInJsonSet, {sqlJsonSet(gone)});
            for (const auto& url : gone) o.result.newDownloadFilePaths.remove(url);
            // The feeds are built again from the remaining rows, because a feed may have other
            // downloads. With a.mp3 missing and b.mp3 present, both of feed F, F stays; if both
            // are missing, F goes.
            o.result.newFeedsWithDownloads.clear();
            for (const auto& row : rows)
                if (!gone.contains(row.url)) o.result.newFeedsWithDownloads.insert(row.feedUrl);
        }
        // Without a usable folder the rows are still cleaned, but no file is deleted.
        if (!folder || !QFileInfo(*folder).isDir()) return o;
        const QString canonical = QFileInfo(*folder).canonicalFilePath();
        // Filled from the caller's map after the missing entries were removed, and compared as
        // exact text. The caller must therefore pass paths in the same spelling in both the map
        // and ownedFiles.
        QSet<QString> kept;
        for (const auto& [url, path] : o.result.newDownloadFilePaths) kept.insert(path);
        for (const QString& path : ownedFiles) {
            if (kept.contains(path) || !isOwnedPlainFileIn(path, canonical)) continue;
            // The first failure ends the sweep. Files deleted earlier stay deleted and the row
            // changes above are not taken back.
            if (!QFile::remove(path)) {
                o.failure = u"Cannot delete file: "_s + path;
                return o;
            }
            o.deleted.append(path);
        }
        return o;
    };
    auto running = db->run(std::move(job));
    const Outcome o = co_await std::move(running);
    for (const auto& line : o.missing)
        Logger::i(u"Cleaning non-existing download:  ["_s + line + u"]"_s, podcastDaoTag);
    for (const auto& path : o.deleted)
        Logger::i(u"Deleting file without database entry: "_s + path, podcastDaoTag);
    // Thrown only after both logs are written. The caller gets no result in this case, although
    // rows and files may have changed.
    if (!o.failure.isEmpty()) {
        Logger::e(o.failure, podcastDaoTag);
        throw std::runtime_error(o.failure.toStdString());
    }
    co_return o.result;
}

QCoro::Task<void> PodcastDao::insertPodcastGenre(QString feedUrl, QString name) {
    Logger::i(u"Upserting genre \""_s + name + u"\" for feedUrl: "_s + feedUrl, podcastDaoTag);
    // The name is trimmed before the lookup, so " Comedy " and "Comedy" share one genre. The
    // transaction keeps a new genre and its link together: if the link fails, the genre is not
    // left behind.
    return db_->transaction([feedUrl, name = name.trimmed()](SqlConnection& c) {
        const auto found = c.select<PodcastGenreTableData>(u"name = ?"_s, {name}, u"LIMIT 1"_s);
        // A new genre's id comes from the insert itself; a known one is reused, so the name is not
        // stored twice.
        const qint64 id =
            found.isEmpty() ? c.insert(PodcastGenreTableCompanion::insert(name)) : found.first().id;
        PodcastGenreRelationTableCompanion relation;
        relation.feedUrl = feedUrl;
        relation.genreId = id;
        c.insert(relation, InsertMode::upsert);
    });
}

QCoro::Task<std::optional<QString>> PodcastDao::getPodcastGenre(QString feedUrl) {
    // A join: SQL text.
    return db_->run([feedUrl](SqlConnection& c) -> std::optional<QString> {
        const auto v = c.queryValue(
            u"SELECT g.name FROM podcast_genre_relation_table r JOIN podcast_genre_table g "
            "ON r.genre_id = g.id WHERE r.feed_url = ? LIMIT 1"_s,
            {feedUrl});
        if (!v) return std::nullopt;
        return std::get<QString>(*v);
    });
}

// Returns the set it was given, including feeds that had no rows, so the result does not show what
// was really deleted.
QCoro::Task<OrderedStringSet> PodcastDao::deletePodcastAndFriends(OrderedStringSet feeds) {
    Logger::i(u"Deleting podcasts and related data for feed URLs: "_s + braced(feeds),
              podcastDaoTag);
    return db_->transaction([feeds](SqlConnection& c) {
        deleteFeeds(c, feeds);
        return feeds;
    });
}

QCoro::Task<OrderedStringSet> PodcastDao::deleteUnsubscribedPodcastData() {
    // Read and deleted in one transaction: a podcast subscribed in between is never lost.
    return db_->transaction([](SqlConnection& c) {
        const OrderedStringSet feeds =
            feedColumn(c, u"SELECT feed_url FROM podcast_table WHERE subscribed = 0"_s);
        // With nothing to delete, the log line and the five delete statements are skipped.
        if (feeds.isEmpty()) return feeds;
        Logger::i(u"Deleting podcasts and related data for feed URLs: "_s + braced(feeds),
                  podcastDaoTag);
        deleteFeeds(c, feeds);
        return feeds;
    });
}

QCoro::Task<void> PodcastDao::deleteAllPodcasts() {
    auto db = db_;
    auto clearing = db->transaction([](SqlConnection& c) {
        // Lists the tables that exist in this database, because deleting from an absent one would
        // fail and undo the whole transaction. Unlike deleteFeeds, the list below also clears the
        // genre names, as no podcast is left to use them.
        const OrderedStringSet existing =
            feedColumn(c, u"SELECT name FROM sqlite_master WHERE type = 'table'"_s);
        for (const TableInfo* table :
             {&PodcastEpisodeTable::info, &PodcastUpdateTable::info, &DownloadTable::info,
              &PodcastTable::info, &PodcastGenreRelationTable::info, &PodcastGenreTable::info,
              &DownloadedPodcastEpisodeTable::info})
            if (existing.contains(table->name())) c.deleteWhere(*table);
    });
    co_await std::move(clearing);
    // Runs only once the deletion has finished, since the space of the rows can be given back only
    // after they are gone. The local db keeps the database alive across both waits.
    auto compacting = db->reclaimDiskSpace();
    co_await std::move(compacting);
}

QCoro::Task<void> PodcastDao::reclaimDiskSpace() {
    return db_->reclaimDiskSpace();
}
