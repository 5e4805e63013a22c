#pragma once

#include "common/data/audio.h"
#include "common/data/audio_filter.h"
#include "local_audio/data/local_audio_init_result.h"
#include "local_audio/data/local_search_result.h"
#include "local_audio/data/playlist_change.h"
#include "local_audio/service/local_audio_scanner.h"
#include "platform/async_lock.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LocalAudioDao;
class SettingsService;

// How LocalAudioService::init loads the library.
struct LocalAudioInitOptions {
    // A new music folder ("" forgets the folder); absent: the stored "directory".
    std::optional<QString> newDirectory{};
    // Called on the UI thread with 0.25, then 1.0 (read from the database) or 0.5 (after
    // the folder was read, when there is a folder), 0.75 and 1.0.
    std::function<void(double)> updateProgress{};
    // The library reset: playlists, liked titles and pins go too.
    bool wipeCollections = false;
};

// The one service of the local library: loading and rescanning the music folder, the
// library queries, playlists, liked titles and pinned albums. Lives on the UI thread for
// the life of the process; the scan runs on background workers and every query on the
// database thread.
class LocalAudioService {
public:
    LocalAudioService(std::shared_ptr<LocalAudioDao> dao, std::shared_ptr<SettingsService> settings);
    ~LocalAudioService();

    // Loads the library. Without force and with titles stored, only the database is read.
    // Otherwise the folder is listed and read first, then the library tables are emptied
    // and refilled in one transaction (playlists, liked titles and pins stay); a scan that
    // fails changes nothing. Loads never overlap: a second one waits for the first.
    QCoro::Task<LocalAudioInitResult> init(bool forceInit, LocalAudioInitOptions options = {});
    // Whether the playable files under the music folder are exactly the stored titles
    // there. True right after a scan (without listing again) and without a folder.
    QCoro::Task<bool> areTracksSynced();
    QCoro::Task<bool> hasTracks();

    // --- Queries ------------------------------------------------------------------------
    QCoro::Task<QList<Audio>> findAllTracks();
    // The titles tab's rows: ids in the order of findAllTracks, their titles fetched by id.
    QCoro::Task<QList<qint64>> findAllTrackIds();
    QCoro::Task<QList<std::optional<Audio>>> findTracksByIds(QList<qint64> ids);
    QCoro::Task<QList<Audio>> findAlbum(qint64 albumId);
    QCoro::Task<QList<Audio>> findTitlesOfArtist(QString artist, AudioFilter filter = AudioFilter::album);
    QCoro::Task<QList<Audio>> findLikedAudios();
    QCoro::Task<QSet<QString>> findLikedAudioPaths();
    QCoro::Task<QStringList> findAllPlaylistIDs();
    QCoro::Task<std::optional<QList<Audio>>> findPlaylistById(QString name);
    QCoro::Task<bool> isPlaylistSaved(QString name);
    QCoro::Task<QStringList> findAllArtists();
    QCoro::Task<QStringList> findAllGenres();
    QCoro::Task<QList<qint64>> findAllAlbumIDs();
    QCoro::Task<QList<qint64>> findAlbumIDsOfArtist(QString artist);
    QCoro::Task<QList<qint64>> findAlbumIDsOfGenre(QString genre);
    QCoro::Task<std::optional<QString>> findAlbumName(qint64 albumId);
    QCoro::Task<std::optional<QString>> findArtistOfAlbum(qint64 albumId);
    QCoro::Task<std::optional<qint64>> findAlbumIdForArtistAndAlbum(QString album, QString artist);
    QCoro::Task<QList<qint64>> findPinnedAlbumIDs();
    QCoro::Task<bool> isPinnedAlbum(qint64 albumId);
    QCoro::Task<LocalSearchResult> search(QString query);

    // --- Playlists, liked titles, pins --------------------------------------------------
    // One transaction per change; changes run one after another. A name that cannot be
    // used (empty, another playlist's, a page id, a pinned album's id) fails with
    // PlaylistNameException and changes nothing.
    QCoro::Task<void> createOrChangePlaylist(PlaylistChange change);
    QCoro::Task<void> createOrChangeLikedAudios(PlaylistChange change);
    QCoro::Task<void> addLikedAudios(QList<Audio> audios);
    QCoro::Task<void> removeLikedAudios(QList<Audio> audios);
    QCoro::Task<void> removePlaylist(QString name);
    // Returns the pinned album ids after the change.
    QCoro::Task<QList<qint64>> togglePinAlbum(qint64 albumId);
    QCoro::Task<void> pinAlbum(qint64 albumId);
    QCoro::Task<void> unpinAlbum(qint64 albumId);

    // Test seams: the tag reader of the scan and its thread count.
    void setScanReaderForTest(LocalAudioScanner::Reader reader, int threads = 0);

private:
    QCoro::Task<LocalAudioInitResult> initLocked(bool forceInit, LocalAudioInitOptions options);

    std::shared_ptr<LocalAudioDao> dao_;
    std::shared_ptr<SettingsService> settings_;
    AsyncLock libraryLock_;
    bool justScanned_ = false;
    LocalAudioScanner::Reader reader_;
    int threads_ = 0;
};
