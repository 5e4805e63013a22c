#pragma once

#include "common/data/audio.h"
#include "local_audio/data/change_metadata_capsule.h"
#include "local_audio/data/local_audio_init_result.h"
#include "local_audio/service/local_audio_scanner.h"
#include "platform/async_lock.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LibraryImportDao;
class LibraryTagDao;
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

// Loading and rescanning the music folder. Lives on the UI thread for the life of the
// process; the scan runs on background workers and the import on the database thread. The
// library's queries, playlists, liked titles and pins are read and changed through their
// DAOs directly.
class LocalAudioService {
public:
    LocalAudioService(std::shared_ptr<LibraryImportDao> dao,
                      std::shared_ptr<SettingsService> settings,
                      LocalAudioScanner scanner = LocalAudioScanner(),
                      std::shared_ptr<LibraryTagDao> tagDao = {});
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

    // Writes the draft into the title's file on a worker, then into the library in one
    // transaction, and returns the title as changed. Saves of one file run one after the
    // other, in the order they were asked for. A number text that is not a whole number is
    // saved nowhere; disc number and total go together. Throws ChangeMetadataException
    // (the file unchanged when its writing failed; kind databaseFailed when the file was
    // written and the library was not).
    QCoro::Task<Audio> changeMetadata(Audio audio, ChangeMetadataCapsule capsule);
    // Told each title whose saved tags changed, as changeMetadata returns it (the player
    // shows the new tags of what it plays).
    using TagsSavedHook = std::function<void(const Audio& changed)>;
    void setTagsSavedHook(TagsSavedHook hook) { tagsSaved_ = std::move(hook); }
    // Reads a chosen picture file on a worker. Throws ChangeMetadataException when it is
    // unreadable, too large or no image.
    QCoro::Task<MetadataPicture> readPictureFile(QString path, int pictureType = 3);

private:
    QCoro::Task<LocalAudioInitResult> initLocked(bool forceInit, LocalAudioInitOptions options);

    QCoro::Task<Audio> changeMetadataLocked(Audio audio, ChangeMetadataCapsule capsule);

    std::shared_ptr<LibraryImportDao> dao_;
    std::shared_ptr<LibraryTagDao> tagDao_;
    // One per file being saved, dropped when its last save ends.
    QHash<QString, std::shared_ptr<AsyncLock>> tagLocks_;
    std::shared_ptr<SettingsService> settings_;
    AsyncLock libraryLock_;
    bool justScanned_ = false;
    LocalAudioScanner scanner_;
    TagsSavedHook tagsSaved_;
};
