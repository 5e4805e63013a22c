/*
 * Shows a toast with a sentence above a scrollable list of paths, unless a stored setting forbids
 * it. The setting is read on every call, so choosing the toast's action silences all later calls.
 * That action stores the setting in a detached coroutine and clears the toasts without waiting for
 * the write to end. Text colours are worked out once from the theme's snack bar background and
 * used for both the sentence and the list.
 */
#include "local_audio/view/failed_imports_snack_bar.h"

#include "common/data/preference_keys.h"
#include "common/view/build_context_x.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/service/settings_service.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void FailedImportsSnackBar::showIfNotBlocked(StateScope& scope, QWidget* context,
                                             const QStringList& paths, bool failedToImport,
                                             const std::optional<QString>& message) {
    if (!context) return;
    auto settings = scope.services().get<SettingsService>();
    if (settings->value(PreferenceKeys::neverShowImportFails)) return;
    const auto& l10n = AppLocalizations::of();
    const QColor background = ThemeController::current().snackBarBackground;
    // A theme may leave the background unset; there is then nothing to contrast with, and the
    // primary colour is used.
    const QColor text = background.isValid() ? ColorX::contrastColor(background)
                                             : BuildContextX::colorScheme().primary;

    // As wide as the toast allows, so that paths can be read; a path longer than a line
    // wraps (anywhere: paths have no spaces) instead of being cut.
    auto* content = new QWidget;
    content->setObjectName(u"failedImports"_s);
    content->setMinimumWidth(200);
    content->setFixedHeight(200);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // A given message wins even when it is empty, and failedToImport then has no effect. Without
    // one, the flag picks between the two stock sentences.
    auto* sentence = new QLabel(
        message ? *message : (failedToImport ? l10n.failedToImport() : l10n.failedToReadMetadata()),
        content);
    sentence->setObjectName(u"failedImportsMessage"_s);
    sentence->setTextFormat(Qt::PlainText);
    sentence->setWordWrap(true);
    sentence->setContentsMargins(15, 15, 15, 15);
    sentence->setStyleSheet(u"color: %1;"_s.arg(ColorX::css(text)));
    column->addWidget(sentence);
    auto* list = new QPlainTextEdit(content);
    list->setObjectName(u"failedImportsPaths"_s);
    // Plain: paths come from the disk. Each elided: one wrapped line of a megabyte would be
    // laid out in one go.
    QStringList shown;
    shown.reserve(paths.size());
    for (const QString& path : paths) shown.append(StringExtension::elided(path));
    list->setPlainText(shown.join(u'\n'));
    list->setReadOnly(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    list->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(
        u"QPlainTextEdit { background: transparent; color: %1; }"_s.arg(ColorX::css(text)));
    // The stretch gives the list whatever the sentence leaves of the fixed 200 px; more paths
    // scroll inside it rather than making the toast taller.
    column->addWidget(list, 1);

    QPointer<QWidget> guard(context);
    // The action can be pressed long after this function has returned, so it holds the settings by
    // shared ownership and the context by a guarded pointer.
    ToastAction dontShowAgain{l10n.dontShowAgain(), [guard, settings] {
                                  // The service is passed as a parameter, not captured: a
                                  // parameter is copied into the coroutine's frame, while the
                                  // captures of this temporary lambda would be gone after the
                                  // first suspension.
                                  detachLogged(
                                      [](std::shared_ptr<SettingsService> s) -> QCoro::Task<void> {
                                          co_await s->setValue(PreferenceKeys::neverShowImportFails,
                                                               true);
                                      }(settings),
                                      u"FailedImportsSnackBar"_s);
                                  // The choice is stored even if the context is gone; only the
                                  // clearing is skipped.
                                  if (guard) BuildContextX::clearToasts(guard);
                              }};
    BuildContextX::toast(context, content, dontShowAgain);
}
