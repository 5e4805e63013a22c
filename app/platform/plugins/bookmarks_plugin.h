#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// A resolved folder bookmark.
struct ResolvedBookmark {
    QString path;
    bool stale = false;
    bool accessStarted = false;
    // A fresh bookmark, exactly when the old one was stale.
    std::optional<QByteArray> refreshed;
};

// Bookmarks that keep the access to a folder the user chose across restarts. Where the
// platform needs none, a bookmark is just the path.
class BookmarksPlugin {
public:
    virtual ~BookmarksPlugin() = default;
    virtual QCoro::Task<QByteArray> mint(QString path) = 0;
    virtual QCoro::Task<ResolvedBookmark> resolve(QString label, QByteArray bookmark) = 0;
};
