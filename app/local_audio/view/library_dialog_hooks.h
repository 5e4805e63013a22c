#pragma once

#include <functional>
#include <memory>

class QWidget;

// The library's dialogs whose content belongs to features above it. The application fills the
// registered instance; an empty hook leaves its cell without effect.
struct LibraryDialogHooks {
    // The playlists tab's "Create new playlist" cell.
    std::function<void(QWidget* context)> createNewPlaylist;

    // The registered hooks, or null.
    static std::shared_ptr<LibraryDialogHooks> registered();
};
