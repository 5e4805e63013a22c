#pragma once

#include "local_audio/data/change_metadata_capsule.h"
#include "local_audio/data/tag_changes.h"

#include <QByteArray>
#include <QString>

// Writes tags and pictures into one audio file. Blocking file I/O, meant for a background
// worker; everything is local to the call. The file is never written in place: its copy in
// the same folder gets the tags and then replaces it, so a failure or a crash leaves the
// original as it was. Throws ChangeMetadataException.
class TagWriter {
public:
    static constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;

    // Returns the pictures as written: each checked to be an image of at most
    // kMaxPictureBytes, its media type taken from its bytes.
    static QList<MetadataPicture> write(const QString& path, const TagChanges& changes);

    // Reads a picture file chosen by the user: at most kMaxPictureBytes of JPEG, PNG, GIF,
    // BMP or WebP, its media type taken from its bytes whatever the file's name says.
    static MetadataPicture readPictureFile(const QString& path, int pictureType = 3);
    // "image/jpeg", ... from the bytes; empty when they are no image we know.
    static QString imageMimeType(const QByteArray& data);

    // Whether a file name is one of the copies write() makes: ".tavelune-", six letters or
    // digits, then the file's extension if it has one. The scan passes them over.
    static bool isCopyName(const QByteArray& fileName);
    // Removes the entry `fileName` of the folder open as `folderFd` when it is a copy left by a
    // save that never finished (the process was killed): a plain file last written before this
    // process started. Returns whether it removed it.
    static bool removeLeftover(int folderFd, const QByteArray& fileName);
};
