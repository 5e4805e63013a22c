#pragma once

#include "platform/completer.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <optional>

#include <qcoro/qcorotask.h>

// Whether the kept folder bookmarks were restored in this run: they are resolved once per start.
class SecureBookmarkManager : public StateManager<bool> {
public:
    SecureBookmarkManager() : StateManager<bool>(false) {}

    // Restores the kept bookmarks unless that was done already; true once they were. A call
    // while a restore runs waits for that one.
    QCoro::Task<bool> restore();

private:
    std::optional<Future<bool>> running_;
};

inline const Provider<SecureBookmarkManager> secureBookmarkManagerProvider{
    "secureBookmarkManagerProvider"};
