/*
 * Offers a backup export and a full reset, and supplies the confirmation that other sections use
 * to remove one kind of data. Each destructive action runs as the confirm callback of a dialog, so
 * the wipe happens while that dialog is still in charge and its errors can be shown there. After a
 * successful full reset the top window is closed; removing one kind leaves it open.
 */
#include "custom_content/view/reset_section.h"

#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "custom_content/manager/wipe_manager.h"
#include "custom_content/view/backup_dialog.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/view/settings_list_tile.h"

#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

ResetSection::ResetSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().resetAllSettings(), {}, parent), scope_(&scope) {
    setObjectName(u"resetSection"_s);
    const auto& l10n = AppLocalizations::of();

    export_ = new QPushButton(l10n.export_());
    export_->setObjectName(u"exportButton"_s);
    exportTile_ =
        new SettingsListTile(ListTilePosition::first, Iconz::icon(Iconz::download()),
                             l10n.exportYourData(), l10n.exportYourDataDescription(), export_);
    exportTile_->setDescriptionMaxWidth(300);
    addEntry(exportTile_);

    reset_ = new QPushButton(l10n.reset());
    reset_->setObjectName(u"resetButton"_s);
    resetTile_ = new SettingsListTile(ListTilePosition::last, Iconz::icon(Iconz::remove()),
                                      l10n.resetAllSettings(), l10n.resetAllSettings(), reset_);
    addEntry(resetTile_);
    // Needs reset_ to be set, so it follows the button's creation.
    applyLook();

    connect(export_, &QPushButton::clicked, this,
            [this] { detachLogged(BackupDialog::open(this, *scope_), u"ResetSection"_s); });
    connect(reset_, &QPushButton::clicked, this,
            [this] { detachLogged(confirmReset(), u"ResetSection"_s); });
}

// Runs from the constructor and from the palette hook. The hook is a member and is set up before
// the constructor body creates the button, hence the early return on null.
void ResetSection::applyLook() {
    // Filled with the error colour; the stylesheet follows each theme switch.
    if (!reset_) return;
    const ColorScheme& scheme = ThemeController::current().colorScheme;
    // The selectors use the object name given in the constructor; renaming the button there would
    // drop this style. The hover shade is scaled by 0.08 in a dark scheme and by -0.08 in a light
    // one.
    reset_->setStyleSheet(
        u"QPushButton#resetButton { background: %1; color: %2; border: none; }"
        u"QPushButton#resetButton:hover { background: %3; }"_s.arg(
            ColorX::css(scheme.error), ColorX::css(scheme.onError),
            ColorX::css(ColorX::scale(scheme.error, scheme.isDark ? 0.08 : -0.08))));
}

QCoro::Task<bool> ResetSection::wipeEverything(StateScope* scope) {
    auto wiping = scope->read(wipeManagerProvider).wipe();
    co_await std::move(wiping);
    co_return true;
}

namespace {

QCoro::Task<bool> resetSectionWipe(StateScope* scope, WipeType type) {
    // A set with one type limits the wipe to that kind, while wipeEverything() calls wipe()
    // without a set.
    auto wiping = scope->read(wipeManagerProvider).wipe(QSet<WipeType>{type});
    co_await std::move(wiping);
    co_return true;
}

}  // namespace

QCoro::Task<void> ResetSection::confirmRemoveAll(QWidget* context, StateScope& scope,
                                                 WipeType type) {
    const auto& l10n = AppLocalizations::of();
    // Only two wordings exist: a type other than podcasts gets the texts for starred stations.
    const bool podcasts = type == WipeType::podcasts;
    StateScope* s = &scope;
    ConfirmationDialogOptions<bool> options;
    options.title =
        podcasts ? l10n.removeAllPodcastsConfirm() : l10n.removeAllStarredStationsConfirm();
    options.content =
        podcasts ? l10n.removeAllPodcastsDescription() : l10n.removeAllStarredStationsDescription();
    options.modalLevel = ModalLevel::error;
    // Removing the stations cannot be dismissed by a click beside the dialog.
    options.barrierDismissible = podcasts;
    options.onConfirmAsync = [s, type] { return resetSectionWipe(s, type); };
    auto asking = ConfirmationDialog<bool>::show(context, std::move(options));
    // The outcome is not examined, since nothing here depends on whether the user confirmed.
    co_await std::move(asking);
}

QCoro::Task<void> ResetSection::confirmReset() {
    // The section can be destroyed while the dialog is open; this pointer tells so after the wait.
    // The confirm callback takes the scope pointer instead of `this` for the same reason.
    QPointer<ResetSection> alive(this);
    const auto& l10n = AppLocalizations::of();
    StateScope* scope = scope_;
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.confirm();
    options.content = l10n.resetAllSettingsConfirm();
    options.modalLevel = ModalLevel::error;
    options.barrierDismissible = false;
    options.confirmLabel = l10n.ok();
    options.cancelLabel = l10n.cancel();
    // A failed wipe stays in the dialog with its message.
    options.onConfirmAsync = [scope] { return wipeEverything(scope); };
    auto asking = ConfirmationDialog<bool>::show(this, std::move(options));
    const Result<bool> result = co_await std::move(asking);
    // Null when the result holds a failure. A success without a value counts as false, so the
    // window closes only after the wipe has returned true.
    const auto* success = std::get_if<Success<bool>>(&result);
    if (!alive || !success || !success->value.value_or(false)) co_return;
    // The window's own close runs the shutdown: the player saves its (reset) state first.
    if (QWidget* top = window()) top->close();
}
