/*
 * Moves podcasts, starred stations and playlists between the app's stores and files the user
 * picks. Exports collect the data through the services and DAOs, then write OPML or M3U whole
 * through customContentWrite; a user who picks no folder ends them without an error. Imports read
 * the file off the UI thread, take its items one by one or in batches, and go on past those that
 * fail. OPML imports throw the gathered failures at the end, while loading playlists returns them
 * beside the drafts. The two OPML builders and the importers must agree on the attributes used.
 */
#include "custom_content/service/custom_content_service.h"

#include "common/persistence/tables.h"
#include "custom_content/data/custom_content_exception.h"
#include "custom_content/data/custom_content_file_exception.h"
#include "custom_content/data/custom_content_import_exception.h"
#include "custom_content/data/custom_content_nothing_found_exception.h"
#include "custom_content/service/opml.h"
#include "custom_content/service/playlist_files.h"
#include "extensions/object_x.h"
#include "extensions/string_x.h"
#include "external_path/service/external_path_service.h"
#include "l10n/app_localizations.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/background_work.h"
#include "platform/logger.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/radio_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

const QString CustomContentService::tag = u"CustomContentService"_s;

namespace {

const QString customContentPodcastsTitle = u"Podcasts"_s;
const QString customContentStationsTitle = u"Starred Stations"_s;

// Whole or not at all: a failed write leaves what was there.
void customContentWrite(const QString& path, const QByteArray& bytes) {
    // The checks run in this order, and commit alone puts the new file in place of the old one.
    // After a failed open or a short write it is not reached, and QSaveFile discards its temporary
    // file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CustomContentException(file.errorString());
}

[[noreturn]] void customContentFailImport(const QStringList& lines) {
    throw CustomContentImportException(lines);
}

// Tests the shape only: hex groups of 8, 4, 4, 4 and 12 digits joined by dashes, without braces.
// Whether such a station exists is left to the lookup.
bool customContentIsUuid(const QString& text) {
    static const QRegularExpression uuid(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    return uuid.match(text).hasMatch();
}

// A text without a scheme, or with another one such as "feed" or "file", gives false.
bool customContentIsWebFeed(const QString& url) {
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

// One station of an OPML file. A missing name or url stays apart from an empty one, as the import
// asks whether the file gave either.
struct CustomContentStationLine {
    QString uuid;
    std::optional<QString> name;
    std::optional<QString> url;
};

// What loading one playlist file gave, carried back from the worker. The failure is worded
// on the UI thread, in the user's language.
struct CustomContentLoaded {
    PlaylistFiles::Loaded loaded;
    // Null when the file was read; otherwise `loaded` is empty.
    std::exception_ptr error;
};

CustomContentLoaded customContentLoadFile(const QString& path) {
    try {
        return {PlaylistFiles::load(path), nullptr};
    } catch (const std::exception&) {
        // Returned as a value: QtConcurrent hands on an exception that is no QException as a
        // QUnhandledException, and the caller needs the original to word it.
        return {{}, std::current_exception()};
    }
}

// `missing` must hold at least one entry, since the first is named.
QString customContentNotFound(const QStringList& missing) {
    // The first one named: most often they all went the same way.
    return AppLocalizations::of().playlistEntriesNotFound(missing.size(), missing.first());
}

}  // namespace

CustomContentService::CustomContentService(
    std::shared_ptr<ExternalPathService> paths, std::shared_ptr<LibraryCollectionsDao> collections,
    std::shared_ptr<LibraryQueryDao> library, std::shared_ptr<PodcastService> podcasts,
    std::shared_ptr<PodcastDao> podcastDao, std::shared_ptr<RadioService> radio,
    std::shared_ptr<RadioDao> radioDao, SubscribedHook onSubscribed)
    : paths_(std::move(paths)),
      collections_(std::move(collections)),
      library_(std::move(library)),
      podcasts_(std::move(podcasts)),
      podcastDao_(std::move(podcastDao)),
      radio_(std::move(radio)),
      radioDao_(std::move(radioDao)),
      onSubscribed_(std::move(onSubscribed)) {}

// One wrapper outline with a child per feed. The service is copied into a local, as in the other
// coroutines here, so that it lives across each co_await.
QCoro::Task<QByteArray> CustomContentService::podcastsOpml() {
    auto podcasts = podcasts_;
    auto reading = podcasts->getSubscribedPodcasts();
    const OrderedStringSet feeds = co_await std::move(reading);
    OpmlOutline wrapper;
    wrapper.add(u"text"_s, customContentPodcastsTitle);
    wrapper.add(u"title"_s, customContentPodcastsTitle);
    wrapper.add(u"type"_s, u"rss"_s);
    for (const QString& feed : feeds) {
        auto infoRead = podcasts->getPodcastShortInfo(feed);
        const std::optional<PodcastShortInfo> info = co_await std::move(infoRead);
        OpmlOutline child;
        // A feed without stored info, or with parts of it missing, is written without those
        // attributes; xmlUrl is always there, and it is the part that identifies the feed.
        child.add(u"text"_s, info ? info->artist : std::nullopt);
        child.add(u"title"_s, info ? info->name : std::nullopt);
        child.add(u"type"_s, u"rss"_s);
        child.add(u"xmlUrl"_s, feed);
        wrapper.children.append(child);
    }
    co_return Opml::write(customContentPodcastsTitle, wrapper);
}

// Same shape as the podcasts, but the station's id goes into "text", where importStationsFrom
// looks for it.
QCoro::Task<QByteArray> CustomContentService::starredStationsOpml() {
    auto radio = radio_;
    auto reading = radio->getStarredStations();
    const QStringList uuids = co_await std::move(reading);
    OpmlOutline wrapper;
    wrapper.add(u"text"_s, customContentStationsTitle);
    wrapper.add(u"title"_s, customContentStationsTitle);
    for (const QString& uuid : uuids) {
        auto lookup = radio->getAudioByUUID(uuid, true);
        const std::optional<Audio> station = co_await std::move(lookup);
        OpmlOutline child;
        child.add(u"text"_s, uuid);
        // Name and stream let a station the directory dropped come back.
        if (station) {
            child.add(u"title"_s, station->title());
            child.add(u"url"_s, station->url());
        }
        wrapper.children.append(child);
    }
    co_return Opml::write(customContentStationsTitle, wrapper);
}

// The folder is asked for first, so nothing is built when the user cancels. `build` is taken by
// value and so stays alive in the coroutine until it is called. An existing file of that name is
// replaced.
QCoro::Task<bool> CustomContentService::exportOpmlFile(
    QString fileName, std::function<QCoro::Task<QByteArray>()> build) {
    auto paths = paths_;
    auto asking = paths->getPathOfDirectory();
    const std::optional<QString> folder = co_await std::move(asking);
    if (!folder) co_return false;
    auto building = build();
    const QByteArray bytes = co_await std::move(building);
    customContentWrite(*folder + u'/' + fileName, bytes);
    co_return true;
}

QCoro::Task<bool> CustomContentService::exportPodcastsToOpmlFile() {
    return exportOpmlFile(u"podcasts.opml"_s, [this] { return podcastsOpml(); });
}

QCoro::Task<bool> CustomContentService::exportStarredStationsToOpmlFile() {
    return exportOpmlFile(u"starred_stations.opml"_s, [this] { return starredStationsOpml(); });
}

// Gathers all lists before asking for the folder, then writes one M3U file per list. A file that
// fails does not stop the others; the failures are thrown together at the end, when the rest are
// on disk.
QCoro::Task<bool> CustomContentService::exportPlaylistsAndPinnedAlbumsToM3Us() {
    auto collections = collections_;
    auto library = library_;
    auto paths = paths_;
    struct Listed {
        QList<Audio> audios;
        QString name;
        bool pinnedAlbum = false;
    };
    QList<Listed> lists;
    auto namesRead = collections->findAllPlaylistIDs();
    const QStringList names = co_await std::move(namesRead);
    for (const QString& name : names) {
        auto playlistRead = collections->findPlaylistById(name);
        const std::optional<QList<Audio>> audios = co_await std::move(playlistRead);
        // A playlist the DAO does not find is still exported, as an empty list.
        lists.append({audios.value_or(QList<Audio>()), name, false});
    }
    auto pinsRead = collections->findPinnedAlbumIDs();
    const QList<qint64> albumIds = co_await std::move(pinsRead);
    for (const qint64 albumId : albumIds) {
        auto albumRead = library->loadAlbum(albumId);
        const QList<Audio> audios = co_await std::move(albumRead);
        // Named so that it still means something after a reset, when the id does not.
        auto nameRead = library->findAlbumName(albumId);
        const std::optional<QString> album = co_await std::move(nameRead);
        auto artistRead = library->findArtistOfAlbum(albumId);
        const std::optional<QString> artist = co_await std::move(artistRead);
        // The id is the last resort: artist "A" and album "B" give "A - B", the album alone gives
        // "B", and without an album name the number is used.
        QString name = QString::number(albumId);
        if (album && !album->isEmpty())
            name = artist && !artist->isEmpty() ? *artist + u" - "_s + *album : *album;
        lists.append({audios, name, true});
    }

    auto asking = paths->getPathOfDirectory();
    const std::optional<QString> folder = co_await std::move(asking);
    if (!folder) co_return false;

    // One set goes through all calls, so that lists whose names come out alike do not overwrite
    // each other.
    QSet<QString> taken;
    QStringList failed;
    for (const Listed& list : lists) {
        const QString fileName = PlaylistFiles::uniqueFileName(list.name, u".m3u"_s, taken);
        // The file name is made safe; the name inside the file is the list's own.
        const PlaylistFiles::Header header{list.name, list.pinnedAlbum};
        try {
            customContentWrite(QDir(*folder).filePath(fileName),
                               PlaylistFiles::writeM3u(list.audios, header));
        } catch (const std::exception& e) {
            Logger::e(e, tag);
            // The file name leads each line, as the exception's detail lists one file per line.
            failed.append(fileName + u": "_s + QString::fromUtf8(e.what()));
        }
    }
    if (!failed.isEmpty())
        throw CustomContentFileException(CustomContentFileException::Kind::notWritten,
                                         failed.join(u'\n'));
    co_return true;
}

// Returns the path written, or none when no folder was chosen; a failed write throws.
QCoro::Task<std::optional<QString>> CustomContentService::exportPlaylistToM3u(QList<Audio> audios,
                                                                              QString id) {
    auto paths = paths_;
    auto asking = paths->getPathOfDirectory();
    const std::optional<QString> folder = co_await std::move(asking);
    if (!folder) co_return std::nullopt;
    QSet<QString> taken;
    const QString path =
        QDir(*folder).filePath(PlaylistFiles::uniqueFileName(id, u".m3u"_s, taken));
    customContentWrite(path, PlaylistFiles::writeM3u(audios, {id, false}));
    co_return path;
}

// The step importPodcastsFromOpmlFile uses unless subscribeStep_ is set. None means the feed is
// subscribed, a text says why it is not. Exceptions become that text too: one that escaped would
// end the import at its await, before the hook and the remaining feeds. The captures live in the
// returned function, which must outlive the tasks it starts.
CustomContentService::SubscribeStep CustomContentService::defaultSubscribeStep() const {
    return [dao = podcastDao_,
            podcasts = podcasts_](QString url) -> QCoro::Task<std::optional<QString>> {
        try {
            auto held = dao->getPodcastData(url);
            const auto row = co_await std::move(held);
            // Already subscribed counts as success, so importing the same file twice reports no
            // failures.
            if (row && row->subscribed) co_return std::nullopt;
            // Only a feed with no stored row has its scheme checked and its episodes loaded; a
            // known one goes straight to the subscription.
            if (!row) {
                if (!customContentIsWebFeed(url)) co_return AppLocalizations::of().notAWebFeed();
                auto loading = podcasts->findEpisodes(url, false);
                co_await std::move(loading);
            }
            auto setting = dao->setPodcastSubscription(url, true);
            const bool now = co_await std::move(setting);
            if (!now) co_return AppLocalizations::of().feedNotStored();
            co_return std::nullopt;
        } catch (...) {
            co_return ObjectX::localizedErrorMessage(std::current_exception());
        }
    };
}

QCoro::Task<void> CustomContentService::importPodcastsFromOpmlFile() {
    auto paths = paths_;
    auto hook = onSubscribed_;
    auto asking = paths->getPathOfFile();
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!chosen) co_return;
    // The path is captured by value, as the lambda runs on another thread.
    auto reading = BackgroundWork::run([path = *chosen] { return Opml::readFile(path); });
    const std::optional<QList<OpmlOutline>> outlines = co_await reading;
    if (!outlines) co_return;

    QStringList urls = Opml::feedUrls(*outlines);
    // Without this, a feed listed twice could be loaded twice at the same time within one batch.
    urls.removeDuplicates();

    if (urls.isEmpty())
        throw CustomContentNothingFoundException(CustomContentNothingFoundException::Kind::feeds);

    QStringList failures;
    QStringList subscribed;
    // Held in a local for the whole loop, because the running tasks read the captures stored in
    // it.
    auto subscribe = subscribeStep_ ? subscribeStep_ : defaultSubscribeStep();
    // A batch has to finish before the next one starts, which bounds the loads in flight. With a
    // limit of 4, ten feeds would run as 4, 4 and 2; mid() shortens the last batch by itself.
    for (qsizetype start = 0; start < urls.size(); start += feedLoadsAtOnce) {
        const QStringList batch = urls.mid(start, feedLoadsAtOnce);
        // Started together, awaited in order.
        std::vector<QCoro::Task<std::optional<QString>>> running;
        // A QCoro task starts running when it is called, so this loop sets the whole batch going.
        for (const QString& url : batch) running.push_back(subscribe(url));
        for (qsizetype i = 0; i < batch.size(); ++i) {
            // Index i names the same feed in `batch` and `running`, which ties each error to its
            // url.
            const std::optional<QString> error = co_await std::move(running[size_t(i)]);
            if (error)
                failures.append(StringExtension::elided(batch.at(i)) + u": "_s +
                                StringExtension::elided(*error));
            else
                subscribed.append(batch.at(i));
        }
    }
    // Called before the failures are thrown, so feeds that did get in are announced even when
    // others failed. With the default step the list also names feeds that were subscribed before.
    if (hook && !subscribed.isEmpty()) hook(subscribed);
    if (!failures.isEmpty()) customContentFailImport(failures);
}

QCoro::Task<void> CustomContentService::importStarredStationsFromOpmlFile() {
    auto paths = paths_;
    auto asking = paths->getPathOfFile();
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!chosen) co_return;
    auto reading = BackgroundWork::run([path = *chosen] { return Opml::readFile(path); });
    const std::optional<QList<OpmlOutline>> outlines = co_await reading;
    if (!outlines) co_return;
    auto importing = importStationsFrom(*outlines);
    co_await std::move(importing);
}

// Reads the children of the top-level outlines, the level starredStationsOpml writes stations at.
// Each line is looked up in the directory, with the file's own name and stream as the fallback.
QCoro::Task<void> CustomContentService::importStationsFrom(QList<OpmlOutline> outlines) {
    auto radio = radio_;
    auto radioDao = radioDao_;
    QList<CustomContentStationLine> lines;
    for (const OpmlOutline& outline : outlines)
        for (const OpmlOutline& child : outline.children)
            if (const auto uuid = child.attribute(u"text"_s))
                lines.append({*uuid, child.attribute(u"title"_s), child.attribute(u"url"_s)});

    if (lines.isEmpty())
        throw CustomContentNothingFoundException(
            CustomContentNothingFoundException::Kind::stations);
    auto starredRead = radio->getStarredStations();
    QStringList starred = co_await std::move(starredRead);
    QStringList failures;
    for (const CustomContentStationLine& line : lines) {
        // Ids starred below are added to this list, so a station repeated in the file is taken
        // once.
        if (starred.contains(line.uuid)) continue;
        if (!customContentIsUuid(line.uuid)) {
            failures.append(StringExtension::elided(line.uuid) + u": "_s +
                            AppLocalizations::of().notAStationId());
            continue;
        }
        std::optional<Audio> station;
        std::optional<QString> reason;  // none: the directory does not know it
        try {
            auto lookup = radio->getAudioByUUID(line.uuid, false);
            station = co_await std::move(lookup);
        } catch (...) {
            reason = ObjectX::localizedErrorMessage(std::current_exception());
        }
        const bool fromFile = line.name || line.url;
        // The file stands in both when the directory does not know the station and when the lookup
        // failed; in the second case `reason` goes unreported, because the station is still
        // imported.
        if (!station && fromFile) {
            station = Audio(AudioData{.url = line.url,
                                      .audioType = AudioType::radio,
                                      .title = line.name,
                                      .uuid = line.uuid});
        }
        if (!station) {
            // Reached only when the file gave neither name nor url. The lookup's own error is
            // preferred; without one the directory simply had no such station.
            failures.append(line.uuid + u": "_s +
                            StringExtension::elided(
                                reason ? *reason : AppLocalizations::of().stationNotInDirectory()));
            continue;
        }
        try {
            // Insert or update: a toggle would unstar a station starred meanwhile.
            auto starring = radioDao->insertStarredStation(*station);
            co_await std::move(starring);
            starred.append(line.uuid);
        } catch (...) {
            failures.append(
                line.uuid + u": "_s +
                StringExtension::elided(ObjectX::localizedErrorMessage(std::current_exception())));
        }
    }
    if (!failures.isEmpty()) customContentFailImport(failures);
}

// Reads the chosen files one after the other, so drafts and failure lines keep the order of
// choice. No choice gives an empty result.
QCoro::Task<PlaylistFilesResult> CustomContentService::loadPlaylistsFromFiles() {
    auto paths = paths_;
    auto asking = paths->getPathsOfFiles();
    const QStringList chosen = co_await std::move(asking);
    PlaylistFilesResult result;
    QSet<QString> taken;
    for (const QString& path : chosen) {
        const QString fileName = QFileInfo(path).fileName();
        // A file of another kind is named too: the user chose it and should learn why it
        // brought nothing.
        if (!PlaylistFiles::isPlaylistFile(path)) {
            result.failures.append(fileName + u": "_s + AppLocalizations::of().notAPlaylistFile());
            continue;
        }
        // The extension is the file's, not the playlist's: "mix.m3u8" gives "mix".
        const QString name = PlaylistFiles::playlistName(fileName);
        // QtConcurrent copies the path for the worker. What follows the await words the failures,
        // which needs the catalogue.
        QFuture<CustomContentLoaded> loading = QtConcurrent::run(&customContentLoadFile, path);
        const CustomContentLoaded loaded = co_await loading;
        if (loaded.error) {
            Logger::e(path + u": "_s + ObjectX::textForm(loaded.error), tag);
            result.failures.append(fileName + u": "_s +
                                   ObjectX::localizedErrorMessage(loaded.error));
            continue;
        }
        const PlaylistFiles::Loaded& found = loaded.loaded;
        // A file can give both a failure line and a draft: with 3 of 10 entries missing, the 7
        // found still become a draft.
        if (!found.missing.isEmpty()) {
            Logger::w(path + u": not found: "_s + found.missing.join(u", "_s), tag);
            result.failures.append(fileName + u": "_s + customContentNotFound(found.missing));
        }
        if (found.audios.isEmpty()) continue;
        // The name the file carries, else its file name. Two of one name both become drafts.
        const QString own = found.header.name.value_or(name);
        QString key = own;
        // A second "Mix" becomes "Mix (2)", a third "Mix (3)". This covers the files of one call
        // only; a draft loaded earlier under the same name is replaced when the result is merged.
        for (int n = 2; taken.contains(key); ++n) key = own + u" ("_s + QString::number(n) + u')';
        taken.insert(key);
        result.drafts.append({key, found.audios});
        // Marked by the final key, not by the name in the file, so that the mark finds its draft
        // after a renaming.
        if (found.header.pinnedAlbum) result.pinnedAlbums.insert(key);
    }
    co_return result;
}
