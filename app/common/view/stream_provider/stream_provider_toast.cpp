/*
 * Joins the copy-to-clipboard toast to the row of service searches by way of a factory: show
 * passes one for a single toast, installAsDefault registers one without onSearch for the others.
 */
#include "common/view/stream_provider/stream_provider_toast.h"

#include "common/view/stream_provider/stream_provider_row.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

CopyClipboardContent::ActionsFactory StreamProviderToast::actions(std::function<void()> onSearch) {
    // The callback is held by copy, so the factory may build several rows and outlive its caller.
    // The theme is read when a row is built.
    return [onSearch](const QString& text, QWidget* parent) -> QWidget* {
        const ThemeData& theme = ThemeController::current();
        const QColor background = theme.snackBarBackground;
        // A theme without a valid snack bar colour gives no ground to contrast with, so the
        // primary colour is used.
        const QColor icons =
            background.isValid() ? ColorX::contrastColor(background) : theme.colorScheme.primary;
        return new StreamProviderRow(text, onSearch, {}, icons, Qt::AlignLeft, parent);
    };
}

ToastController StreamProviderToast::show(QWidget* context, const QString& text,
                                          std::function<void()> onSearch) {
    return BuildContextX::toast(context,
                                new CopyClipboardContent(text, true, actions(std::move(onSearch))));
}

void StreamProviderToast::installAsDefault() {
    CopyClipboardContent::setDefaultActionsFactory(actions());
}
