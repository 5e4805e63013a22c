#include "platform/plain_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
[[noreturn]] void plainFileFail(const QString& path, const QString& why) {
    throw std::runtime_error(u"Cannot read %1: %2"_s.arg(path, why).toStdString());
}
}  // namespace

PlainFile PlainFile::read(const QString& path, qint64 maxBytes) {
    // O_NONBLOCK: a pipe of that name must not hold the open; O_NOFOLLOW: nor lead elsewhere.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return {Status::missing, {}};
        if (error == ELOOP) return {Status::notPlain, {}};
        plainFileFail(path, QString::fromLocal8Bit(std::strerror(error)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        plainFileFail(path, file.errorString());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) plainFileFail(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode)) return {Status::notPlain, {}};
    if (st.st_size > maxBytes) return {Status::tooLarge, {}};
    // One byte more than allowed tells a file that grew since without reading all of it.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) plainFileFail(path, file.errorString());
    if (bytes.size() > maxBytes) return {Status::tooLarge, {}};
    return {Status::read, std::move(bytes)};
}
