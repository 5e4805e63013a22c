#include "local_audio/service/local_audio_scanner.h"

#include "extensions/media_file_x.h"
#include "local_audio/data/music_folder_exception.h"
#include "local_audio/service/tag_writer.h"
#include "platform/logger.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"LocalAudioService"_s;

QString osError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

using Reason = MusicFolderException::Reason;

// A walk over raw file-name bytes, so that names in any encoding can be reached; each
// folder is opened relative to its parent without following links, so a folder swapped
// for a link while we list cannot lead us elsewhere.
class Walker {
public:
    MediaFilesListing result;

    explicit Walker(const LocalAudioScanner::OpenCheck& openCheck) : openCheck_(openCheck) {}

    // Throws MusicFolderException when the folder itself cannot be listed.
    void walkRoot(const QByteArray& root) {
        // The music folder may itself be a link; nothing below it is followed.
        const int fd = openFolder(AT_FDCWD, root, root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            struct stat st {};
            const QString folder = QFile::decodeName(root);
            if (error == ENOENT || (error == ENOTDIR && ::stat(root.constData(), &st) != 0))
                throw MusicFolderException(Reason::missing, folder);
            if (error == ENOTDIR) throw MusicFolderException(Reason::notAFolder, folder);
            throw MusicFolderException(Reason::unreadable, folder, osError(error));
        }
        rootFailed_ = false;
        walk(fd, root, true);
        if (rootFailed_)
            throw MusicFolderException(Reason::unreadable, QFile::decodeName(root), rootError_);
        checkFolders();
    }

    // Every folder listed must still be where it was: a folder moved, renamed or removed
    // during the scan leaves the listing in doubt, and the scan fails naming it. Each is looked
    // up in its parent as the walk opened it, so no path is too long to check.
    void checkFolders() const {
        // Descriptors of the folders from the music folder down to the one last checked.
        struct Open {
            size_t index;
            int fd;
        };
        std::vector<Open> chain;
        struct Closer {
            std::vector<Open>& chain;
            ~Closer() {
                for (const Open& o : chain) ::close(o.fd);
            }
        } closer{chain};
        for (size_t i = 0; i < folders_.size(); ++i) {
            const Folder& f = folders_[i];
            while (!chain.empty() && chain.back().index != f.parent) {
                ::close(chain.back().fd);
                chain.pop_back();
            }
            const int fd = f.root ? ::open(f.path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                           : chain.empty()
                               ? -1
                               : ::openat(chain.back().fd, f.name.constData(),
                                          O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                const int error = fd < 0 && chain.empty() && !f.root ? ENOENT : errno;
                if (fd >= 0) ::close(fd);
                throw MusicFolderException(Reason::changedDuringScan, QFile::decodeName(f.path),
                                           osError(error));
            }
            chain.push_back({i, fd});
            if (st.st_dev != f.device || st.st_ino != f.inode || !S_ISDIR(st.st_mode))
                throw MusicFolderException::replaced(QFile::decodeName(f.path));
        }
    }

private:
    const LocalAudioScanner::OpenCheck& openCheck_;

    int openFolder(int parentFd, const QByteArray& name, const QByteArray& path, int flags) const {
        if (openCheck_) {
            if (const int error = openCheck_(QFile::decodeName(path))) {
                errno = error;
                return -1;
            }
        }
        return ::openat(parentFd, name.constData(), flags);
    }

    struct Entry {
        QByteArray name;
        unsigned char type;
    };
    struct Folder {
        QByteArray path;
        QByteArray name;  // in its parent
        size_t parent;    // index in folders_; unused for the music folder
        dev_t device;
        ino_t inode;
        bool root;
    };
    std::vector<Folder> folders_;
    bool rootFailed_ = false;
    QString rootError_;

    // The folder's own listing failed: for the music folder that fails the scan.
    void folderError(const QByteArray& path, int error, bool root) {
        if (root) {
            rootFailed_ = true;
            rootError_ = osError(error);
        } else {
            listingError(path, error);
        }
    }

    void listingError(const QByteArray& path, int error) {
        result.failedImports.append(
            {FailedImport::Kind::folderNotListed, QFile::decodeName(path), osError(error)});
    }

    // Takes ownership of `fd`, the folder `name` in the folder folders_[parent].
    void walk(int fd, const QByteArray& path, bool root = false, const QByteArray& name = {},
              size_t parent = 0) {
        // Closed however the walk ends: a folder that moved meanwhile ends it by throwing.
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        std::vector<Entry> entries;
        const size_t self = folders_.size();
        struct stat st {};
        (void)::fstat(fd, &st);  // cannot fail on an open folder; if it did, the check fails it
        folders_.push_back({path, name, parent, st.st_dev, st.st_ino, root});
        const int readFd = ::dup(fd);
        DIR* dir = readFd < 0 ? nullptr : ::fdopendir(readFd);
        if (!dir) {
            const int error = errno;
            if (readFd >= 0) ::close(readFd);
            folderError(path, error, root);
            return;
        }
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) folderError(path, errno, root);
                break;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            entries.push_back({QByteArray(name), entry->d_type});
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.name < b.name; });

        for (const Entry& entry : entries) {
            const QByteArray childPath =
                path.endsWith('/') ? path + entry.name : path + '/' + entry.name;
            unsigned char type = entry.type;
            if (type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(fd, entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    // Gone since it was listed: nothing to import.
                    if (errno != ENOENT) listingError(childPath, errno);
                    continue;
                }
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
            }
            if (type != DT_DIR && TagWriter::isCopyName(entry.name)) {
                // A copy of a title the tag editor is saving, or left by a save that was
                // killed: never a title of its own.
                TagWriter::removeLeftover(fd, entry.name);
                continue;
            }
            if (type == DT_DIR) {
                const int child = openFolder(fd, entry.name, childPath,
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0) {
                    const int error = errno;
                    // Gone, or replaced by a link or a file, since its parent was listed.
                    if (error == ENOENT || error == ELOOP || error == ENOTDIR)
                        throw MusicFolderException(Reason::changedDuringScan,
                                                   QFile::decodeName(childPath), osError(error));
                    listingError(childPath, error);
                    continue;
                }
                walk(child, childPath, false, entry.name, self);
            } else if (type == DT_REG) {
                addFile(childPath);
            }
            // Links, devices, pipes and sockets are no titles.
        }
    }

    void addFile(const QByteArray& pathBytes) {
        const QString path = QFile::decodeName(pathBytes);
        if (!MediaFileX::isPlayable(path)) return;
        if (QFile::encodeName(path) != pathBytes) {
            // The name cannot be held as text and could never be opened again by it.
            result.failedImports.append({FailedImport::Kind::nameNotUtf8, path});
            return;
        }
        result.files.append(path);
    }
};

QByteArray rootBytes(const QString& directory) {
    QByteArray root = QFile::encodeName(directory);
    while (root.size() > 1 && root.endsWith('/')) root.chop(1);
    return root;
}

}  // namespace

LocalAudioScanner::LocalAudioScanner(int threads, Reader reader, OpenCheck openCheck)
    : threads_(threads), reader_(std::move(reader)), openCheck_(std::move(openCheck)) {
    if (!reader_)
        reader_ = [](const QString& p, const AudioLocalOptions& o) { return Audio::local(p, o); };
}

MediaFilesListing LocalAudioScanner::readMediaFilesFromDirectory(const QString& directory) const {
    Walker walker(openCheck_);
    walker.walkRoot(rootBytes(directory));
    return std::move(walker.result);
}

LocalAudioScanResult LocalAudioScanner::readAudiosFromDirectory(
    const std::optional<QString>& directory) const {
    LocalAudioScanResult result;
    if (!directory || directory->isEmpty()) {
        Logger::i(
            u"Finished reading audios from directory. Found 0 audios, with 0 failed imports."_s,
            kTag);
        return result;
    }
    Walker walker(openCheck_);
    walker.walkRoot(rootBytes(*directory));
    MediaFilesListing listing = std::move(walker.result);
    result.failedImports = std::move(listing.failedImports);
    const QStringList& files = listing.files;
    const qsizetype count = files.size();
    result.filesCount = static_cast<int>(count);

    std::vector<std::optional<Audio>> audios(static_cast<size_t>(count));
    std::vector<char> failed(static_cast<size_t>(count), 0);
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr fault;
    std::mutex faultMutex;

    constexpr qsizetype kChunk = 16;
    auto work = [&]() {
        for (;;) {
            const qsizetype begin = next.fetch_add(kChunk);
            if (begin >= count || stop.load()) return;
            const qsizetype end = std::min(begin + kChunk, count);
            for (qsizetype i = begin; i < end; ++i) {
                const auto slot = static_cast<size_t>(i);
                AudioLocalOptions options;
                options.onError = [&failed, slot](const QString&) { failed[slot] = 1; };
                try {
                    audios[slot] = reader_(files[i], options);
                } catch (const std::exception& e) {
                    // Vanished or no longer playable: listed once, left out.
                    failed[slot] = 1;
                    Logger::e(e, kTag);
                } catch (...) {
                    std::lock_guard lock(faultMutex);
                    if (!fault) fault = std::current_exception();
                    stop = true;
                    return;
                }
            }
        }
    };

    int threadCount = threads_ > 0 ? threads_ : std::max(1, QThread::idealThreadCount());
    threadCount = static_cast<int>(std::min<qsizetype>(threadCount, (count + kChunk - 1) / kChunk));
    if (threadCount <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(static_cast<size_t>(threadCount - 1));
        for (int t = 1; t < threadCount; ++t) pool.emplace_back(work);
        work();
        for (auto& thread : pool) thread.join();
    }
    if (fault) std::rethrow_exception(fault);
    // Files that failed to open because their folder moved meanwhile are no failed imports.
    walker.checkFolders();

    result.audios.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (failed[slot]) result.failedImports.append({FailedImport::Kind::unreadable, files[i]});
        if (audios[slot]) result.audios.append(std::move(*audios[slot]));
    }
    Logger::i(u"Finished reading audios from directory. Found %1 audios, with %2 failed imports."_s
                  .arg(result.audios.size())
                  .arg(result.failedImports.size()),
              kTag);
    return result;
}
