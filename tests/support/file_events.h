#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// What happens to the files of watched folders, as the kernel reports it (inotify): who
// opened a file for writing, who read from it. File watchers and sync tools see the same
// events. Not recursive: each folder is watched on its own.
class FileEvents {
public:
    struct Event {
        QString name;  // the file's name within its folder
        std::uint32_t mask;
    };

    FileEvents();
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // Watches opens, reads, writes and closes of the folder's entries; false on failure.
    bool watch(const QString& folder);
    // The events of the folders' entries reported since the last call, in order.
    QList<Event> take();
    // The names among `events` with any of the bits of `mask`.
    static QList<QString> namesWith(const QList<Event>& events, std::uint32_t mask);

private:
    int fd_ = -1;
};
