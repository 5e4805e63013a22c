#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

// The platform gave no answer for a bookmark (a folder that is gone, a bookmark it cannot read).
class BookmarkPluginException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MintedBookmark {
    QByteArray bookmark;
    QString volumeName;
};

// A resolved folder bookmark.
struct ResolvedBookmark {
    QString path;
    bool stale = false;
    bool accessStarted = false;
    QString volumeName;
    // A fresh bookmark, exactly when the old one was stale.
    std::optional<QByteArray> refreshed;
};

// Bookmarks that keep the access to a folder the user chose across restarts. Where the
// platform needs none, a bookmark is just the path. Both calls throw BookmarkPluginException
// when the platform gives no answer.
class BookmarksPlugin {
public:
    virtual ~BookmarksPlugin() = default;
    // `path` is the folder's absolute path.
    virtual QCoro::Task<MintedBookmark> mint(QString path) = 0;
    // Starts the access under `label` and gives the folder back.
    virtual QCoro::Task<ResolvedBookmark> resolve(QString label, QByteArray bookmark) = 0;
};
