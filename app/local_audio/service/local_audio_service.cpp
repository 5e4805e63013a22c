#include "local_audio/service/local_audio_service.h"

#include "common/data/preference_keys.h"
#include "local_audio/data/change_metadata_exception.h"
#include "local_audio/data/local_audio_exception.h"
#include "local_audio/data/music_folder_exception.h"
#include "local_audio/data/tag_changes.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_tag_dao.h"
#include "local_audio/service/background_work.h"
#include "local_audio/service/tag_writer.h"
#include "platform/logger.h"
#include "platform/memory_tuning.h"
#include "settings/service/settings_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"LocalAudioService"_s;

// Lets the event loop run once, so a progress report can be drawn.
QCoro::Task<void> yieldOnce() {
    Completer<void> turn;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [turn]() mutable { turn.complete(); }, Qt::QueuedConnection);
    co_await turn.future();
}

// The folder as the scan names its files: without trailing separators.
QString folderPrefix(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    return f.endsWith(u'/') ? f : f + u'/';
}

// The values one save writes everywhere. A disc change needs a disc number, from the
// draft or the title, since the file keeps the total only behind it.
TagChanges tagChangesOf(const Audio& audio, const ChangeMetadataCapsule& capsule) {
    TagChanges t;
    t.title = capsule.title;
    t.artist = capsule.artist;
    t.album = capsule.album;
    if (capsule.genre) t.genre = capsule.genre->trimmed();
    t.trackNumber = capsule.trackNumberValue();
    const auto discNumber = capsule.discNumberValue();
    const auto discTotal = capsule.discTotalValue();
    if (discNumber || discTotal) {
        t.discNumber = discNumber ? discNumber : audio.discNumber();
        t.discTotal = discTotal ? discTotal : audio.discTotal();
        if (!t.discNumber) t.discTotal.reset();
    }
    if (capsule.pictures) t.pictures = *capsule.pictures;
    return t;
}

std::optional<QString> tagEditNonEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

Audio changedAudio(const Audio& audio, const TagChanges& t, const TrackUpdateResult& stored) {
    AudioData d = audio.data();
    if (t.title) d.title = t.title;
    if (t.artist) {
        d.artist = tagEditNonEmpty(t.artist);
        d.albumArtist = d.artist;
    }
    if (t.album) d.album = tagEditNonEmpty(t.album);
    if (t.genre) d.genre = t.genre;
    if (t.trackNumber) d.trackNumber = t.trackNumber;
    if (t.discNumber) {
        d.discNumber = t.discNumber;
        d.discTotal = t.discTotal;
    }
    for (const MetadataPicture& p : t.pictures) {
        if (p.data.isEmpty()) continue;
        d.pictureData = p.data;
        d.pictureMimeType = p.mimeType;
        break;
    }
    if (stored.found) d.albumDbId = stored.albumId;
    return Audio(std::move(d));
}

}  // namespace

LocalAudioService::LocalAudioService(std::shared_ptr<LibraryImportDao> dao,
                                     std::shared_ptr<SettingsService> settings,
                                     LocalAudioScanner scanner,
                                     std::shared_ptr<LibraryTagDao> tagDao)
    : dao_(std::move(dao)),
      tagDao_(std::move(tagDao)),
      settings_(std::move(settings)),
      scanner_(std::move(scanner)) {
    Logger::o(u"LocalAudioService"_s, true);
}

LocalAudioService::~LocalAudioService() = default;

QCoro::Task<LocalAudioInitResult> LocalAudioService::init(bool forceInit,
                                                          LocalAudioInitOptions options) {
    // Before the lock: a load that has to wait still shows that it started. Only that: the
    // parsing step is reported when files are about to be read, not for a library that is
    // read from the database or a library with no folder.
    if (options.updateProgress) options.updateProgress(0.0);
    co_await yieldOnce();
    // Started as a statement of its own: g++ 12 mishandles lambdas with captures inside a
    // co_await expression.
    auto locked = libraryLock_.synchronized([this, forceInit, options = std::move(options)]() {
        return initLocked(forceInit, options);
    });
    co_return co_await std::move(locked);
}

QCoro::Task<LocalAudioInitResult> LocalAudioService::initLocked(bool forceInit,
                                                                LocalAudioInitOptions options) {
    auto progress = [&options](double value) {
        if (options.updateProgress) options.updateProgress(value);
    };
    LocalAudioInitResult result;

    const int count = co_await dao_->getTrackCount();
    if (count >= 1 && !forceInit) {
        progress(1.0);
        Logger::i(u"Loading local audio library from database only, skipping directory scan."_s,
                  kTag);
        co_return result;
    }

    const std::optional<QString> folder = options.newDirectory
                                              ? options.newDirectory
                                              : settings_->getString(PreferenceKeys::directory);
    // An empty library with no folder to read has nothing to wipe or scan: its start writes
    // nothing and waits for nothing.
    if (count == 0 && !forceInit && (!folder || folder->isEmpty())) {
        progress(1.0);
        co_return result;
    }

    Logger::i(
        u"Wiping local audio library if present and scanning directory for new audio files."_s,
        kTag);

    // Read everything first: until the import below, a failure leaves the library as it was.
    LocalAudioScanResult scan;
    if (folder) {
        progress(0.25);
        co_await yieldOnce();
        auto reading = BackgroundWork::run(
            [dir = folder, scanner = scanner_]() { return scanner.readAudiosFromDirectory(dir); });
        scan = co_await reading;
        progress(0.5);
        co_await yieldOnce();
        // Worded here, on the UI thread: the scan's workers read no catalogue.
        for (const FailedImport& failed : scan.failedImports)
            result.failedImports.append(failed.text());
    }

    // The titles go to the database thread: nothing here holds them after the import.
    auto importing = dao_->replaceLibrary(std::move(scan.audios), options.wipeCollections);
    co_await std::move(importing);
    // What the scan's threads allocated is free now, but their arenas would keep it: about
    // 10 MiB after 20,000 files.
    QThreadPool::globalInstance()->start([] { MemoryTuning::releaseFreeMemory(); });

    if (folder) {
        const bool storedFolder = co_await settings_->setValue(PreferenceKeys::directory, *folder);
        const bool storedCount = co_await settings_->setValue(PreferenceKeys::lastScannedFilesCount,
                                                              qint64(scan.filesCount));
        justScanned_ = true;
        if (!storedFolder || !storedCount)
            throw LocalAudioException(
                u"The library was read, but the music folder could not be saved in the preferences."_s);
    }

    progress(0.75);
    co_await yieldOnce();
    progress(1.0);
    co_await yieldOnce();
    co_return result;
}

QCoro::Task<bool> LocalAudioService::areTracksSynced() {
    if (justScanned_) {
        justScanned_ = false;
        co_return true;
    }
    const std::optional<QString> folder = settings_->getString(PreferenceKeys::directory);
    if (!folder || folder->isEmpty()) co_return true;

    auto listingTask = BackgroundWork::runLowPriority(
        [dir = *folder, scanner = scanner_]() { return scanner.readMediaFilesFromDirectory(dir); });
    MediaFilesListing listing;
    try {
        listing = co_await listingTask;
    } catch (const MusicFolderException& e) {
        // A rescan could only fail the same way; the library stays as it is.
        Logger::w(QString::fromUtf8(e.what()), kTag);
        co_return true;
    }
    const QSet<QString> stored = co_await dao_->findAllTrackPaths();

    // Titles added from elsewhere (files dropped on a playlist) do not belong to the folder.
    const QString prefix = folderPrefix(*folder);
    QSet<QString> storedHere;
    for (const QString& path : stored) {
        if (path.startsWith(prefix)) storedHere.insert(path);
    }
    co_return QSet<QString>(listing.files.begin(), listing.files.end()) == storedHere;
}

QCoro::Task<bool> LocalAudioService::hasTracks() {
    co_return (co_await dao_->getTrackCount()) > 0;
}

QCoro::Task<Audio> LocalAudioService::changeMetadata(Audio audio, ChangeMetadataCapsule capsule) {
    if (!audio.path()) {
        throw ChangeMetadataException(ChangeMetadataException::Kind::noPath,
                                      u"Cannot change metadata of audio without file path"_s);
    }
    const QString key = *audio.path();
    std::shared_ptr<AsyncLock>& slot = tagLocks_[key];
    if (!slot) slot = std::make_shared<AsyncLock>();
    const std::shared_ptr<AsyncLock> lock = slot;
    auto saving = lock->synchronized([this, audio, capsule = std::move(capsule)]() {
        return changeMetadataLocked(audio, capsule);
    });
    try {
        Audio changed = co_await std::move(saving);
        if (!lock->isLocked() && tagLocks_.value(key) == lock) tagLocks_.remove(key);
        if (tagsSaved_) tagsSaved_(changed);
        co_return changed;
    } catch (...) {
        if (!lock->isLocked() && tagLocks_.value(key) == lock) tagLocks_.remove(key);
        throw;
    }
}

QCoro::Task<Audio> LocalAudioService::changeMetadataLocked(Audio audio,
                                                           ChangeMetadataCapsule capsule) {
    using Kind = ChangeMetadataException::Kind;
    // Checked before the file is touched: a save must never pass for complete without the library.
    if (!tagDao_)
        throw ChangeMetadataException(Kind::databaseFailed, u"No library to save the tags in"_s);
    TagChanges changes = tagChangesOf(audio, capsule);
    auto writing = BackgroundWork::run(
        [path = *audio.path(), changes]() { return TagWriter::write(path, changes); });
    try {
        // The pictures as written: their media types read from their bytes.
        changes.pictures = co_await std::move(writing);
    } catch (const ChangeMetadataException& e) {
        Logger::e(QString::fromUtf8(e.what()), kTag);
        throw;
    } catch (const std::exception& e) {
        Logger::e(QString::fromUtf8(e.what()), kTag);
        throw ChangeMetadataException(Kind::writeFailed, QString::fromUtf8(e.what()));
    }
    TrackUpdateResult stored;
    try {
        auto updating = tagDao_->updateSingleTrackInDb(audio, changes);
        stored = co_await std::move(updating);
    } catch (const std::exception& e) {
        Logger::e(u"The file "_s + *audio.path() + u" was written, the library was not: "_s +
                      QString::fromUtf8(e.what()),
                  kTag);
        throw ChangeMetadataException(Kind::databaseFailed, QString::fromUtf8(e.what()));
    }
    co_return changedAudio(audio, changes, stored);
}

QCoro::Task<MetadataPicture> LocalAudioService::readPictureFile(QString path, int pictureType) {
    auto reading = BackgroundWork::run([path = std::move(path), pictureType]() {
        return TagWriter::readPictureFile(path, pictureType);
    });
    co_return co_await std::move(reading);
}
