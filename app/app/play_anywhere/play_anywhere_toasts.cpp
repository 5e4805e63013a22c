/*
 * Turns state changes of the play-anywhere manager into toasts on one widget. The listener
 * registered in the constructor does all the work, and the object is a child of that widget, so
 * the caller of install need not keep or delete it.
 */
#include "app/play_anywhere/play_anywhere_toasts.h"

#include "app/play_anywhere/play_anywhere_manager.h"
#include "common/view/controls/progress.h"
#include "common/view/build_context_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

PlayAnywhereToasts* PlayAnywhereToasts::install(QWidget* context, StateScope& scope) {
    return new PlayAnywhereToasts(context, scope);
}

PlayAnywhereToasts::PlayAnywhereToasts(QWidget* context, StateScope& scope)
    : QObject(context), context_(context) {
    using State = AsyncValue<std::optional<PlayAnywhereResult>>;
    scope.listen(playAnywhereManagerProvider, this, [this](const State*, const State& next) {
        if (!context_) return;
        // Tested before the value, so a state that loads again while still carrying its last
        // result shows the spinner and does not clear the toasts.
        if (next.isLoading()) {
            auto* row = new QWidget;
            row->setObjectName(u"playAnywhereLoading"_s);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(10);
            auto* spinner = new Progress(row);
            spinner->setFixedSize(16, 16);
            layout->addWidget(spinner);
            auto* text = new QLabel(AppLocalizations::of().loadingPleaseWait(), row);
            layout->addWidget(text, 1);
            // The toast may stay for up to 99 seconds; normally the result state clears it sooner.
            BuildContextX::toast(context_, row, std::nullopt, loadingDuration);
        } else if (next.hasError()) {
            BuildContextX::toast(context_, ObjectX::localizedErrorMessage(next.error()));
        } else if (const auto* result = next.valueOrNull(); result && *result) {
            // Reached only with a real result: the pointer is null when the state has no value,
            // and the optional is empty when there is a value but no result.
            BuildContextX::clearToasts(context_);
        }
    });
}
