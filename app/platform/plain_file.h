#pragma once

#include <QByteArray>
#include <QString>

// A small file next to the music, read as the scan takes a file: never through a symbolic link
// (also not one put in its place since it was looked at), without blocking on a pipe or device
// of that name, a plain file only, and at most maxBytes of it.
struct PlainFile {
    enum class Status {
        read,      // bytes holds the file
        missing,   // no entry of that name
        notPlain,  // a link, a pipe, a device, a folder
        tooLarge,  // more than maxBytes, also when it grew while it was read
    };

    Status status = Status::missing;
    QByteArray bytes;

    // Throws std::runtime_error naming the path when the entry is there but cannot be read.
    static PlainFile read(const QString& path, qint64 maxBytes);
};
