#pragma once

#include "platform/plugins/bookmarks_plugin.h"

// Folder access needs no bookmark here: a bookmark is the folder's absolute path in its
// file-system bytes. It is never stale, and resolving it only checks that the folder is still
// there. The file system is asked on a pool thread: a hung network mount must not stop the UI.
class PathBookmarks : public BookmarksPlugin {
public:
    QCoro::Task<MintedBookmark> mint(QString path) override;
    QCoro::Task<ResolvedBookmark> resolve(QString label, QByteArray bookmark) override;

    // The same two on the calling thread.
    static MintedBookmark mintNow(const QString& path);
    static ResolvedBookmark resolveNow(const QByteArray& bookmark);
};
