/*
 * Turns a folder path into bookmark bytes and back, checking both times that the folder exists.
 * mint and resolve run mintNow and resolveNow on a pool thread and await the result. An Outcome
 * brings the value or the error text back, and take() throws the error anew in the coroutine.
 */
#include "plugins/path_bookmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {
BookmarkPluginException bookmarkError(const QString& text) {
    return BookmarkPluginException(text.toStdString());
}

// Gone, or a file where the folder was: either way there is no folder to open.
void requireFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw bookmarkError(u"no folder at "_s + path);
    if (!info.isDir()) throw bookmarkError(u"not a folder: "_s + path);
}

// Empty when the volume has no label.
QString volumeNameOf(const QString& path) {
    return QStorageInfo(path).name();
}

// A pool thread's answer: a future would hand our exception back as an anonymous one.
template <typename T>
struct Outcome {
    std::optional<T> value;
    QString error;
    // Moves the value out, so call it once. The error text has a meaning only when there is no
    // value.
    T take() {
        if (!value) throw bookmarkError(error);
        return std::move(*value);
    }
};

template <typename T, typename F>
Outcome<T> offThread(F work) {
    try {
        return {work(), {}};
    } catch (const std::exception& e) {
        // Only the text of the exception survives; take() wraps it in a BookmarkPluginException.
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}
}  // namespace

MintedBookmark PathBookmarks::mintNow(const QString& path) {
    if (path.isEmpty()) throw bookmarkError(u"no path to bookmark"_s);
    // resolveNow accepts absolute paths only, so a relative one is completed from the current
    // directory here. "/music/../music/a/" is stored as "/music/a".
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    requireFolder(absolute);
    return {QFile::encodeName(absolute), volumeNameOf(absolute)};
}

ResolvedBookmark PathBookmarks::resolveNow(const QByteArray& bookmark) {
    if (bookmark.isEmpty()) throw bookmarkError(u"empty bookmark"_s);
    const QString path = QFile::decodeName(bookmark);
    // A name the file-system encoding cannot carry would open another folder, or none.
    if (QFile::encodeName(path) != bookmark)
        throw bookmarkError(u"the folder's name is not valid UTF-8: "_s + path);
    if (!QDir::isAbsolutePath(path)) throw bookmarkError(u"not an absolute path: "_s + path);
    requireFolder(path);
    ResolvedBookmark result;
    result.path = path;
    result.accessStarted = true;
    result.volumeName = volumeNameOf(path);
    return result;
}

QCoro::Task<MintedBookmark> PathBookmarks::mint(QString path) {
    // The job holds its own copy of the path, so it does not depend on the coroutine's frame while
    // the pool thread is busy.
    auto job = [path] { return offThread<MintedBookmark>([&] { return mintNow(path); }); };
    QFuture<Outcome<MintedBookmark>> minting = QtConcurrent::run(job);
    Outcome<MintedBookmark> outcome = co_await minting;
    co_return outcome.take();
}

// The label plays no part: the bytes alone name the folder.
QCoro::Task<ResolvedBookmark> PathBookmarks::resolve(QString, QByteArray bookmark) {
    auto job = [bookmark] {
        return offThread<ResolvedBookmark>([&] { return resolveNow(bookmark); });
    };
    QFuture<Outcome<ResolvedBookmark>> resolving = QtConcurrent::run(job);
    Outcome<ResolvedBookmark> outcome = co_await resolving;
    co_return outcome.take();
}
