#include "local_audio/service/local_audio_scanner.h"

#include "common/logging/logger.h"
#include "extensions/media_file_x.h"

#include <QFile>
#include <QFileInfo>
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

QString osError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A walk over raw file-name bytes, so that names in any encoding can be reached; each
// folder is opened relative to its parent without following links, so a folder swapped
// for a link while we list cannot lead us elsewhere.
class Walker {
public:
    MediaFilesListing result;

    void walkRoot(const QByteArray& root) {
        const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            listingError(root, errno);
            return;
        }
        walk(fd, root);
    }

private:
    struct Entry {
        QByteArray name;
        unsigned char type;
    };

    void listingError(const QByteArray& path, int error) {
        result.failedImports.append(u"Cannot list folder \"%1\": %2"_s.arg(QFile::decodeName(path),
                                                                         osError(error)));
    }

    // Takes ownership of `fd`.
    void walk(int fd, const QByteArray& path) {
        std::vector<Entry> entries;
        const int readFd = ::dup(fd);
        DIR* dir = readFd < 0 ? nullptr : ::fdopendir(readFd);
        if (!dir) {
            const int error = errno;
            if (readFd >= 0) ::close(readFd);
            ::close(fd);
            listingError(path, error);
            return;
        }
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) listingError(path, errno);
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
            const QByteArray childPath = path.endsWith('/') ? path + entry.name : path + '/' + entry.name;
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
            if (type == DT_DIR) {
                const int child = ::openat(fd, entry.name.constData(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0) {
                    // ELOOP/ENOTDIR: replaced by a link or a file meanwhile; ENOENT: gone.
                    if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT) listingError(childPath, errno);
                    continue;
                }
                walk(child, childPath);
            } else if (type == DT_REG) {
                addFile(childPath);
            }
            // Links, devices, pipes and sockets are no titles.
        }
        ::close(fd);
    }

    void addFile(const QByteArray& pathBytes) {
        const QString path = QFile::decodeName(pathBytes);
        if (!MediaFileX::isPlayable(path)) return;
        if (QFile::encodeName(path) != pathBytes) {
            // The name cannot be held as text and could never be opened again by it.
            result.failedImports.append(u"File name is not valid UTF-8: %1"_s.arg(path));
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

MediaFilesListing LocalAudioScanner::readMediaFilesFromDirectory(const QString& directory) {
    Walker walker;
    walker.walkRoot(rootBytes(directory));
    return std::move(walker.result);
}

LocalAudioScanResult LocalAudioScanner::readAudiosFromDirectory(
    const std::optional<QString>& directory, int threads, Reader reader) {
    LocalAudioScanResult result;
    if (!directory || directory->isEmpty() || !QFileInfo(*directory).isDir()) {
        Logger::i(u"Finished reading audios from directory. Found 0 audios, with 0 failed imports."_s, kTag);
        return result;
    }
    if (!reader) reader = [](const QString& p, const AudioLocalOptions& o) { return Audio::local(p, o); };

    MediaFilesListing listing = readMediaFilesFromDirectory(*directory);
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
                    audios[slot] = reader(files[i], options);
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

    int threadCount = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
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

    result.audios.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (failed[slot]) result.failedImports.append(files[i]);
        if (audios[slot]) result.audios.append(std::move(*audios[slot]));
    }
    Logger::i(u"Finished reading audios from directory. Found %1 audios, with %2 failed imports."_s
                  .arg(result.audios.size())
                  .arg(result.failedImports.size()),
              kTag);
    return result;
}
