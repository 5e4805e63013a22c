#pragma once

#include "platform/plugins/bookmarks_plugin.h"

// Folder access needs no bookmark here: a bookmark is the folder's path in UTF-8.
class PathBookmarks : public BookmarksPlugin {
public:
    QCoro::Task<QByteArray> mint(QString path) override;
    QCoro::Task<ResolvedBookmark> resolve(QString label, QByteArray bookmark) override;
};
