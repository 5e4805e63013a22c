#include "podcasts/service/download_service.h"

#include "common/data/podcast_download_file.h"
#include "common/data/preference_keys.h"
#include "external_path/service/external_path_service.h"
#include "platform/logger.h"
#include "podcasts/service/download_exception.h"
#include "podcasts/service/download_index.h"
#include "settings/service/settings_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryFile>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

using namespace Qt::StringLiterals;

namespace {

const QString kDownloadServiceTag = u"DownloadService"_s;
constexpr qint64 kDownloadReadBuffer = 1024 * 1024;

// What the reply's handlers learn while the body streams to disk.
struct DownloadTransfer {
    qint64 written = 0;
    QString writeError;
};

bool isSafeFileName(const QString& name) {
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

// Starts the request; the body goes into `out` only while the answer is a 200.
QNetworkReply* startTransfer(QNetworkAccessManager& http, const QUrl& source, QFile* out,
                             std::shared_ptr<DownloadTransfer> transfer,
                             DownloadService::ProgressCallback onProgress,
                             DownloadCancelToken token) {
    QNetworkRequest request(source);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // The body as stored on the server: a compressed transfer would not match its length.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = http.get(request);
    // Without a limit the client reads ahead of the disk as far as the network goes: a whole
    // episode in memory on a fast line.
    reply->setReadBufferSize(kDownloadReadBuffer);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, out, transfer] {
        const QByteArray chunk = reply->readAll();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return;
        if (!transfer->writeError.isEmpty()) return;
        if (out->write(chunk) != chunk.size()) {
            transfer->writeError = out->errorString();
            reply->abort();
            return;
        }
        transfer->written += chunk.size();
    });
    if (onProgress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, onProgress](qint64 received, qint64 total) {
                             // An error page's bytes are no progress of the episode.
                             const QVariant status =
                                 reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                             if (status.toInt() == 200) onProgress(received, total);
                         });
    }
    QPointer<QNetworkReply> guarded(reply);
    token.onCancel([guarded] {
        if (guarded) guarded->abort();
    });
    return reply;
}

}  // namespace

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
    const QString canonicalFolder = QFileInfo(dir.absolutePath()).canonicalFilePath();
    const QString finalPath = dir.absoluteFilePath(fileName);
    const QString partPath = finalPath + PodcastDownloadFile::partSuffix;
    // The name is ours, but the check is cheap and the folder may be anyone's.
    if (canonicalFolder.isEmpty() ||
        QFileInfo(QFileInfo(finalPath).absolutePath()).canonicalFilePath() != canonicalFolder)
        throw DownloadException(u"Not inside the downloads folder: "_s + fileName);
    if (running_.contains(finalPath)) throw DownloadException(u"Already downloading "_s + fileName);

    running_.insert(finalPath);
    running_.insert(partPath);
    auto recordPart = manifest_.record(partPath);
    co_await std::move(recordPart);

    QString failure;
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
        auto transfer = std::make_shared<DownloadTransfer>();
        QNetworkReply* reply =
            startTransfer(*http_, source, file.get(), transfer, onReceiveProgress, cancelToken);
        co_await reply;
        // Anything still buffered belongs to the body.
        const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = statusValue.isValid() ? statusValue.toInt() : 0;
        if (status == 200 && transfer->writeError.isEmpty() && !rest.isEmpty()) {
            if (file->write(rest) == rest.size()) {
                transfer->written += rest.size();
            } else {
                transfer->writeError = file->errorString();
            }
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (cancelToken.isCancelled()) {
            cancelled = true;
        } else if (!transfer->writeError.isEmpty()) {
            failure = u"Cannot write "_s + partPath + u": "_s + transfer->writeError;
        } else if (status != 0 && status != 200) {
            refusedStatus = status;
        } else if (reply->error() != QNetworkReply::NoError) {
            failure = reply->errorString();
        } else if (length.isValid() && length.toLongLong() != transfer->written) {
            failure = u"Body cut short: "_s + QString::number(transfer->written) + u" of "_s +
                      QString::number(length.toLongLong()) + u" bytes"_s;
        } else if (!file->flush()) {
            failure = u"Cannot write "_s + partPath + u": "_s + file->errorString();
        } else {
            file->close();
            if (file->error() != QFileDevice::NoError) {
                failure = u"Cannot close "_s + partPath + u": "_s + file->errorString();
            } else {
                finished = true;
            }
        }
        reply->deleteLater();
    }
    file->close();
    file.reset();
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
            settings_->getString(PreferenceKeys::downloadsCustomDir).value_or(QString()));
        const std::optional<QString> chosen = co_await std::move(asking);
        if (chosen && !chosen->isEmpty() && QFileInfo(*chosen).isDir()) {
            // A uniquely named probe: an entry of the user's is never touched.
            QTemporaryFile probe(QDir(*chosen).filePath(u".tavelune-write-test-XXXXXX"_s));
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
    auto current = settings_->downloadsDirOrDefault();
    co_return co_await std::move(current);
}

std::optional<QString> DownloadService::getDownloadPath(const std::optional<Audio>& audio) {
    const std::shared_ptr<DownloadIndex> index = index_ ? index_() : nullptr;
    if (!index) return std::nullopt;
    return index->getDownloadPath(audio);
}

QCoro::Task<void> DownloadService::discard(QString path) {
    if (!QFileInfo(path).isSymLink()) QFile::remove(path);
    auto dropping = manifest_.drop(path);
    co_await std::move(dropping);
}

QCoro::Task<void> DownloadService::forgetIfGone(QString path) {
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) co_return;
    auto dropping = manifest_.drop(path);
    co_await std::move(dropping);
}

QCoro::Task<QStringList> DownloadService::deleteUnrecordedFiles(QSet<QString> indexedPaths) {
    QSet<QString> keep = std::move(indexedPaths);
    keep.unite(running_);
    auto sweeping = manifest_.sweep(std::move(keep));
    co_return co_await std::move(sweeping);
}
