#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

// Restores access to the folders kept as bookmarks (the music and downloads folders). The
// bookmark feature registers one in the ServiceRegistry; without it nothing is restored.
struct SecureBookmarkRestore {
    std::function<QCoro::Task<void>()> restore;
};
