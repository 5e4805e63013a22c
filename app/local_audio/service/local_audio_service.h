#pragma once

#include "local_audio/data/local_audio_init_result.h"
#include "local_audio/service/local_audio_scanner.h"
#include "platform/async_lock.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LibraryImportDao;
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
                      LocalAudioScanner scanner = LocalAudioScanner());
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

private:
    QCoro::Task<LocalAudioInitResult> initLocked(bool forceInit, LocalAudioInitOptions options);

    std::shared_ptr<LibraryImportDao> dao_;
    std::shared_ptr<SettingsService> settings_;
    AsyncLock libraryLock_;
    bool justScanned_ = false;
    LocalAudioScanner scanner_;
};
