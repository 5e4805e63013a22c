#pragma once

#include <QFile>
#include <QtGlobal>

// The process's resident memory and its peak (Linux: VmRSS and VmHWM). Writing 5 to
// /proc/self/clear_refs puts the peak back to what is resident now, so a test measures what
// one step of its own costs at most.
struct PeakMemory {
    // What a bounded read may add on top of its cap. The sanitizer keeps freed memory in
    // quarantine, so each byte that passed the server's, Qt's and our buffers counts a few
    // times there; an unbounded read still passes this by gigabytes.
    static constexpr qint64 slackBytes = 48 * 1024 * 1024;

    static qint64 residentBytes() { return statusKiB("VmRSS:") * 1024; }
    static qint64 peakBytes() { return statusKiB("VmHWM:") * 1024; }
    static bool resetPeak() {
        QFile file(QStringLiteral("/proc/self/clear_refs"));
        return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
    }

private:
    static qint64 statusKiB(const QByteArray& field) {
        QFile file(QStringLiteral("/proc/self/status"));
        if (!file.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
        }
        return -1;
    }
};
