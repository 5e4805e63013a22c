/*
 * Collects file activity through one non-blocking inotify descriptor: watch() adds folders to it,
 * the kernel queues their events, and take() drains the queue into a list for namesWith() to
 * filter.
 */
#include "support/file_events.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FileEvents::FileEvents() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileEvents::~FileEvents() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileEvents::watch(const QString& folder) {
    if (fd_ < 0) return false;
    const std::uint32_t mask =
        IN_OPEN | IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
    return ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), mask) >= 0;
}

QList<FileEvents::Event> FileEvents::take() {
    QList<Event> events;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        // A read returns whole events only, so no record is split between two rounds. With a
        // negative fd_ it fails and the list stays empty.
        const ssize_t size = ::read(fd_, buffer, sizeof buffer);
        if (size <= 0) break;  // EAGAIN: nothing more for now
        for (ssize_t offset = 0; offset < size;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof(inotify_event);
            // `len` includes the NUL padding after the name, so it gives the step to the next
            // record, while strnlen finds the name's real length.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if (event.len == 0) continue;  // the watched folder itself
            const auto length = static_cast<qsizetype>(::strnlen(name, event.len));
            events.append({QFile::decodeName(QByteArray(name, length)), event.mask});
        }
    }
    return events;
}

QList<QString> FileEvents::namesWith(const QList<Event>& events, std::uint32_t mask) {
    QList<QString> names;
    for (const Event& e : events) {
        if ((e.mask & mask) && !names.contains(e.name)) names.append(e.name);
    }
    return names;
}
