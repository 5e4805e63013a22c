#pragma once

#include "common/data/audio.h"
#include "custom_content/data/opml_outline.h"
#include "custom_content/data/playlist_files_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ExternalPathService;
class LibraryCollectionsDao;
class LibraryQueryDao;
class PodcastDao;
class PodcastService;
class RadioDao;
class RadioService;

// The user's own content across the file system: the subscriptions and the starred stations
// as OPML, playlists and pinned albums as M3U, and M3U and PLS files read back as drafts.
// Keeps no state between calls. Every file is written whole or not at all (a failed write
// keeps the old file). Imports go on past a failing item, then fail with
// CustomContentImportException naming each item left out; a file that names nothing to
// import fails with CustomContentNothingFoundException.
class CustomContentService {
public:
    // Called with the feeds an import subscribed, so that what shows them loads again.
    using SubscribedHook = std::function<void(const QStringList& feedUrls)>;

    CustomContentService(std::shared_ptr<ExternalPathService> paths,
                         std::shared_ptr<LibraryCollectionsDao> collections,
                         std::shared_ptr<LibraryQueryDao> library,
                         std::shared_ptr<PodcastService> podcasts,
                         std::shared_ptr<PodcastDao> podcastDao,
                         std::shared_ptr<RadioService> radio, std::shared_ptr<RadioDao> radioDao,
                         SubscribedHook onSubscribed = {});

    // Subscribes one feed (loaded first when the store does not hold it): none when done,
    // else why not.
    using SubscribeStep = std::function<QCoro::Task<std::optional<QString>>(QString feedUrl)>;

    static const QString tag;
    // Feeds loaded at once by an import.
    static constexpr int feedLoadsAtOnce = 4;

    // False when the folder dialog was cancelled.
    QCoro::Task<bool> exportPodcastsToOpmlFile();
    QCoro::Task<bool> exportStarredStationsToOpmlFile();
    // Playlists first, then pinned albums, one file each. Fails naming the files not written
    // after writing the others.
    QCoro::Task<bool> exportPlaylistsAndPinnedAlbumsToM3Us();
    // The path written; none when the folder dialog was cancelled.
    QCoro::Task<std::optional<QString>> exportPlaylistToM3u(QList<Audio> audios, QString id);

    QCoro::Task<void> importPodcastsFromOpmlFile();
    QCoro::Task<void> importStarredStationsFromOpmlFile();
    QCoro::Task<PlaylistFilesResult> loadPlaylistsFromFiles();

    // Replaces the step that subscribes one feed of an import (tests: a step that fails fast).
    void setSubscribeStep(SubscribeStep step) { subscribeStep_ = std::move(step); }

    // The documents as written, for the exports and their tests.
    QCoro::Task<QByteArray> podcastsOpml();
    QCoro::Task<QByteArray> starredStationsOpml();

private:
    // Asks for a folder and writes the built file into it; false when the choice was cancelled.
    QCoro::Task<bool> exportOpmlFile(QString fileName,
                                     std::function<QCoro::Task<QByteArray>()> build);
    QCoro::Task<void> importStationsFrom(QList<OpmlOutline> outlines);
    SubscribeStep defaultSubscribeStep() const;

    std::shared_ptr<ExternalPathService> paths_;
    std::shared_ptr<LibraryCollectionsDao> collections_;
    std::shared_ptr<LibraryQueryDao> library_;
    std::shared_ptr<PodcastService> podcasts_;
    std::shared_ptr<PodcastDao> podcastDao_;
    std::shared_ptr<RadioService> radio_;
    std::shared_ptr<RadioDao> radioDao_;
    SubscribedHook onSubscribed_;
    SubscribeStep subscribeStep_;
};
