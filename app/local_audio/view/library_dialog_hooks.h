#pragma once

#include <functional>
#include <memory>

class QWidget;
class ServiceRegistry;

// The library's dialogs whose content belongs to features above it. The application fills the
// registered instance; an empty hook leaves its cell without effect.
struct LibraryDialogHooks {
    // The playlists tab's "Create new playlist" cell.
    std::function<void(QWidget* context)> createNewPlaylist;

    // The hooks registered in `services`, or null.
    static std::shared_ptr<LibraryDialogHooks> registered(ServiceRegistry& services);
};
