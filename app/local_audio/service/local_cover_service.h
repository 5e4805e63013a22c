#pragma once

#include "common/data/audio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LibraryCoverDao;

// Covers of library albums, found lazily and kept in the album art table, and the cover
// file handed to the system's media controls.
class LocalCoverService {
public:
    // Told of every file that getCover reads or probes, off the UI thread.
    using FileProbe = std::function<void(const QString& path)>;

    // `imagesDir`: where media-controls covers go; empty means "images" in the working
    // directory. `probe` may be empty.
    explicit LocalCoverService(std::shared_ptr<LibraryCoverDao> dao, QString imagesDir = {},
                               FileProbe probe = {});

    // The album's stored art; else the first picture with bytes embedded in the album's
    // first title; else the first folder image of that title's folder (lower-case names
    // before capitalised ones) that is a plain file, not a symbolic link, of at most 20 MiB,
    // and an image by its bytes. A cover found in a file is stored (with the type its bytes
    // show) so later calls read only the database. Files are read off the UI thread.
    QCoro::Task<std::optional<QByteArray>> getCover(qint64 albumId);

    // An episode's or station's http(s) artwork address (unless it keeps failing), else a
    // file URL of the album cover of a local title, written under a fresh name whose
    // extension matches the image, after which older cover files are deleted.
    QCoro::Task<std::optional<QUrl>> createMediaControlsArtUri(Audio audio);

    // The folder image names in the order they are tried.
    static const QStringList& folderImageNames();

private:
    QString imagesDir() const;

    std::shared_ptr<LibraryCoverDao> dao_;
    QString imagesDir_;
    FileProbe probe_;
};
