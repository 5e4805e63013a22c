/*
 * Downloads an episode in steps: check the folder, address and name, list the part path in the
 * manifest, stream the body into it, then list the final path and rename. Once the part path is
 * listed, outcomes are kept in local variables instead of thrown, so that success, failure and
 * cancel share one clean-up at the end. The set of running paths links downloads with the clean-up
 * of the folder, which passes it to the manifest as paths to keep. Coroutines can outlive the
 * service, so a download holds a shared flag that the destructor clears.
 */
#include "podcasts/service/download_service.h"

#include "common/data/podcast_download_file.h"
#include "common/data/preference_keys.h"
#include "external_path/service/external_path_service.h"
#include "platform/logger.h"
#include "platform/outside_request.h"
#include "podcasts/service/download_exception.h"
#include "podcasts/service/download_index.h"
#include "settings/service/settings_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kDownloadServiceTag = u"DownloadService"_s;

// Accepts a single path component, because the name is joined to the folder: ".." and "a/b.mp3"
// are refused, while "a..b.mp3" passes. A backslash is refused on every platform, and a null
// character because system calls would end the path there.
bool isSafeFileName(const QString& name) {
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

}  // namespace

// Both settings_ and manifest_ need the settings pointer. It is copied first and moved last, which
// relies on settings_ being declared before manifest_.
DownloadService::DownloadService(std::shared_ptr<ExternalPathService> externalPaths,
                                 std::shared_ptr<SettingsService> settings,
                                 std::shared_ptr<QNetworkAccessManager> http,
                                 BookmarkSaver saveBookmark, IndexLookup index)
    : externalPaths_(std::move(externalPaths)),
      settings_(settings),
      http_(std::move(http)),
      saveBookmark_(std::move(saveBookmark)),
      index_(std::move(index)),
      manifest_(std::move(settings)) {}

DownloadService::~DownloadService() {
    *alive_ = false;
}

QCoro::Task<std::optional<QString>> DownloadService::download(DownloadCancelToken cancelToken,
                                                              ProgressCallback onReceiveProgress,
                                                              QString fileName, QString url) {
    // The copy lives in the coroutine's frame, so it can still be read after an await during which
    // the service was destroyed.
    const std::shared_ptr<bool> alive = alive_;
    auto lookup = settings_->downloadsDirOrDefault();
    const std::optional<QString> folder = co_await std::move(lookup);
    if (!folder || folder->isEmpty()) throw DownloadException(u"Downloads directory not set"_s);
    if (!*alive || cancelToken.isCancelled()) throw DownloadCancelledException();

    const QUrl source(url);
    const QString scheme = source.scheme().toLower();
    if (!source.isValid() || (scheme != u"http"_s && scheme != u"https"_s) ||
        source.host().isEmpty())
        throw DownloadException(u"Not an http or https address: "_s + url);
    if (!isSafeFileName(fileName)) throw DownloadException(u"Not a file name: "_s + fileName);

    const QDir dir(*folder);
    if (!dir.mkpath(u"."_s))
        throw DownloadException(u"Cannot create the downloads folder "_s + *folder);
    // canonicalFilePath resolves links and is empty for a path that does not exist, so it can be
    // asked only after mkpath has made the folder.
    const QString canonicalFolder = QFileInfo(dir.absolutePath()).canonicalFilePath();
    const QString finalPath = dir.absoluteFilePath(fileName);
    const QString partPath = finalPath + PodcastDownloadFile::partSuffix;
    // The name is ours, but the check is cheap and the folder may be anyone's.
    if (canonicalFolder.isEmpty() ||
        QFileInfo(QFileInfo(finalPath).absolutePath()).canonicalFilePath() != canonicalFolder)
        throw DownloadException(u"Not inside the downloads folder: "_s + fileName);
    if (running_.contains(finalPath)) throw DownloadException(u"Already downloading "_s + fileName);

    // No await lies between the check above and these inserts, so two calls for one name cannot
    // both pass. The paths are in the set before the manifest lists them; otherwise a sweep during
    // the await could take the new entry for a leftover.
    running_.insert(finalPath);
    running_.insert(partPath);
    auto recordPart = manifest_.record(partPath);
    co_await std::move(recordPart);

    QString failure;
    // Read after the await, since a cancel may have come meanwhile. It is noted, not thrown,
    // because the manifest entry and the running paths must now be undone below.
    bool cancelled = cancelToken.isCancelled();
    std::optional<int> refusedStatus;
    bool finished = false;

    // A link where the part file goes would send the body elsewhere.
    if (QFileInfo(partPath).isSymLink()) QFile::remove(partPath);
    auto file = std::make_unique<QFile>(partPath);
    if (cancelled) {
    } else if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure = u"Cannot write "_s + partPath + u": "_s + file->errorString();
    } else {
        // The sink keeps this raw pointer, so the file object must stay until the answer is in; it
        // is reset only after that.
        QFile* out = file.get();
        auto writeError = std::make_shared<QString>();
        OutsideRequest request;
        request.url = source;
        request.maxRedirects = 5;
        request.sink = [out, writeError](const QByteArray& piece) {
            // A short write, as on a full disk, counts as a failure. The shared string carries its
            // text past the await to the checks below.
            if (out->write(piece) == piece.size()) return true;
            *writeError = out->errorString();
            return false;
        };
        request.onProgress = onReceiveProgress;
        request.onSent = [cancelToken](QNetworkReply* reply) mutable {
            // The cancel callback may run after the reply was deleted; QPointer is null by then
            // and the abort is skipped.
            QPointer<QNetworkReply> guarded(reply);
            cancelToken.onCancel([guarded] {
                if (guarded) guarded->abort();
            });
        };
        auto sending = OutsideRequest::send(*http_, std::move(request));
        const OutsideRequest::Answer answer = co_await std::move(sending);
        // Only a manager that went away ends a transfer without a word.
        if (cancelToken.isCancelled() || answer.gone) {
            cancelled = true;
        } else if (!writeError->isEmpty()) {
            // The order of these cases matters. A cancel aborts the reply, which Qt reports as an
            // error, so it is asked first. A 404 also sets a network error, so the status comes
            // before the error to end in "none" and not in an exception. Status 0 means that no
            // status arrived, and the error decides.
            failure = u"Cannot write "_s + partPath + u": "_s + *writeError;
        } else if (answer.status != 0 && answer.status != 200) {
            refusedStatus = answer.status;
        } else if (answer.error != QNetworkReply::NoError) {
            failure = answer.errorString;
        } else if (answer.failure() == OutsideRequest::Failure::cutShort) {
            failure = u"Body cut short: "_s + QString::number(answer.receivedBytes) + u" of "_s +
                      QString::number(*answer.contentLength) + u" bytes"_s;
        } else if (!file->flush()) {
            // QFile buffers its writes, so a full disk may show only at this flush.
            failure = u"Cannot write "_s + partPath + u": "_s + file->errorString();
        } else {
            file->close();
            // close() returns nothing, so its failure has to be read from the file.
            if (file->error() != QFileDevice::NoError) {
                failure = u"Cannot close "_s + partPath + u": "_s + file->errorString();
            } else {
                finished = true;
            }
        }
    }
    // Serves the branches that did not close the file. It is released before the rename or
    // removal, which Windows refuses for an open file.
    file->close();
    file.reset();
    // With the service gone its members must not be touched. The part file goes by path alone, and
    // its manifest entry stays behind as a stale one.
    if (!*alive) {
        QFile::remove(partPath);
        throw DownloadCancelledException();
    }

    if (finished) {
        // The rename creates the final name: listed first, like every file of ours.
        auto recordFinal = manifest_.record(finalPath);
        co_await std::move(recordFinal);
        // A download over a file of the same name replaces it; a link there goes, its target
        // stays.
        if (QFileInfo::exists(finalPath) || QFileInfo(finalPath).isSymLink())
            QFile::remove(finalPath);
        // QFile::rename does not overwrite, hence the removal above. If that removal failed, the
        // rename fails too and the download ends as a failure.
        if (!QFile::rename(partPath, finalPath)) {
            finished = false;
            failure = u"Cannot rename "_s + partPath;
            auto dropFinal = manifest_.drop(finalPath);
            co_await std::move(dropFinal);
        }
    }
    if (!finished) QFile::remove(partPath);
    auto dropPart = manifest_.drop(partPath);
    co_await std::move(dropPart);
    // The service may also have gone during the manifest awaits, so the flag is asked again before
    // the set is changed.
    if (*alive) {
        running_.remove(finalPath);
        running_.remove(partPath);
    }

    if (finished) co_return finalPath;
    if (cancelled) throw DownloadCancelledException();
    if (refusedStatus) {
        Logger::w(
            u"Download of "_s + url + u" answered with status "_s + QString::number(*refusedStatus),
            kDownloadServiceTag);
        co_return std::nullopt;
    }
    throw DownloadException(failure);
}

QCoro::Task<std::optional<QString>> DownloadService::setDownloadsDirectory(bool reportOnly) {
    if (!reportOnly) {
        auto asking = externalPaths_->getPathOfDirectory(
            settings_->value(PreferenceKeys::downloadsCustomDir));
        const std::optional<QString> chosen = co_await std::move(asking);
        if (chosen && !chosen->isEmpty() && QFileInfo(*chosen).isDir()) {
            // A uniquely named probe: an entry of the user's is never touched.
            QTemporaryFile probe(QDir(*chosen).filePath(u".tavelune-write-test-XXXXXX"_s));
            // Creating a real file shows what permission bits may not, such as a read-only volume.
            // The setting is stored only after the probe was created and deleted.
            if (!probe.open()) throw InvalidDownloadsDirectoryException(probe.errorString());
            probe.close();
            if (!probe.remove())
                throw InvalidDownloadsDirectoryException(u"the test file cannot be deleted"_s);
            const QString folder = QDir(*chosen).absolutePath();
            auto storing =
                settings_->setValue(PreferenceKeys::downloadsCustomDir, QVariant(folder));
            co_await std::move(storing);
            if (saveBookmark_) {
                auto saving = saveBookmark_(folder, PreferenceKeys::downloadsBookmark);
                co_await std::move(saving);
            }
        }
    }
    // Read back from the settings on every path, so a report, a cancelled dialog and a new choice
    // all answer the folder in force.
    auto current = settings_->downloadsDirOrDefault();
    co_return co_await std::move(current);
}

std::optional<QString> DownloadService::getDownloadPath(const std::optional<Audio>& audio) {
    // Looked up on each call, because the index may come into being after this service.
    const std::shared_ptr<DownloadIndex> index = index_ ? index_() : nullptr;
    if (!index) return std::nullopt;
    return index->getDownloadPath(audio);
}

QCoro::Task<void> DownloadService::discard(QString path) {
    // A link at this path is not the downloaded file: it stays, and only the entry is dropped.
    if (!QFileInfo(path).isSymLink()) QFile::remove(path);
    auto dropping = manifest_.drop(path);
    co_await std::move(dropping);
}

QCoro::Task<void> DownloadService::forgetIfGone(QString path) {
    // exists() follows links and is false for one whose target is missing. The second test sees
    // such a link and keeps the entry.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) co_return;
    auto dropping = manifest_.drop(path);
    co_await std::move(dropping);
}

QCoro::Task<QStringList> DownloadService::deleteUnrecordedFiles(QSet<QString> indexedPaths) {
    QSet<QString> keep = std::move(indexedPaths);
    // Running transfers are in the manifest but perhaps not in the index. With a.mp3 indexed and
    // b.mp3 running, the sweep keeps a.mp3, b.mp3 and b.mp3's part file.
    keep.unite(running_);
    auto sweeping = manifest_.sweep(std::move(keep));
    co_return co_await std::move(sweeping);
}
