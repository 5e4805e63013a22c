#pragma once

#include "common/view/build_context_x.h"
#include "common/view/controls/copy_clipboard_content.h"

#include <QString>

#include <functional>

// The copy-to-clipboard toast with its row of streaming-service searches, as the share
// button and the player's title show it.
class StreamProviderToast {
public:
    // Shows the toast for `text` (copied to the clipboard when it appears). With `onSearch`
    // the row is the single search button that calls it; without, the five service searches.
    static ToastController show(QWidget* context, const QString& text,
                                std::function<void()> onSearch = {});
    // The row builder for CopyClipboardContent: icons in the contrast colour of the toast.
    static CopyClipboardContent::ActionsFactory actions(std::function<void()> onSearch = {});
    // Makes the five-search row the default of every copy-to-clipboard toast; called once
    // at start-up by the shell.
    static void installAsDefault();
};
