/*
 * Keeps a list of file paths in one settings entry and deletes the listed files that are no longer
 * wanted. Nothing is cached: each change reads the list, edits a copy and saves it whole through
 * write. No wait may come between that read and the save, or a change made meanwhile would be
 * lost.
 */
#include "podcasts/service/download_manifest.h"

#include "platform/logger.h"
#include "settings/service/settings_service.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

const QString DownloadManifest::preferenceKey = u"downloadsManifest"_s;

DownloadManifest::DownloadManifest(std::shared_ptr<SettingsService> settings)
    : settings_(std::move(settings)) {}

QStringList DownloadManifest::entries() const {
    return settings_->getStringList(preferenceKey).value_or(QStringList());
}

bool DownloadManifest::contains(const QString& path) const {
    return entries().contains(path);
}

QCoro::Task<void> DownloadManifest::record(QString path) {
    QStringList paths = entries();
    // A known path ends here, which avoids both a duplicate and a needless save.
    if (paths.contains(path)) co_return;
    paths.append(path);
    co_await write(std::move(paths));
}

QCoro::Task<void> DownloadManifest::drop(QString path) {
    QStringList paths = entries();
    if (paths.removeAll(path) == 0) co_return;
    co_await write(std::move(paths));
}

// Paths that are now missing or no longer plain files leave the list without counting as deleted.
QCoro::Task<QStringList> DownloadManifest::sweep(QSet<QString> keep) {
    QStringList kept;
    QStringList deleted;
    for (const QString& path : entries()) {
        if (keep.contains(path)) {
            kept.append(path);
            continue;
        }
        const QFileInfo info(path);
        // A link in place of our file was put there by someone else: not ours to delete.
        if (info.isSymLink() || !info.isFile()) continue;
        if (QFile::remove(path)) {
            deleted.append(path);
        } else {
            Logger::w(u"Could not delete the download "_s + path, u"DownloadManifest"_s);
            // Stays listed so that a later sweep tries again.
            kept.append(path);
        }
    }
    co_await write(std::move(kept));
    co_return deleted;
}

QCoro::Task<void> DownloadManifest::write(QStringList paths) {
    auto writing = settings_->setValue(preferenceKey, QVariant(paths));
    const bool written = co_await std::move(writing);
    // A failed save is only logged; callers are not told.
    if (!written) Logger::w(u"The downloads manifest was not saved"_s, u"DownloadManifest"_s);
}
