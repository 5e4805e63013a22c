#include "custom_content/view/reset_section.h"

#include "common/view/dialogs/confirmation_dialog.h"
#include "custom_content/manager/wipe_manager.h"
#include "custom_content/view/backup_dialog.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

ResetSection::ResetSection(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(&scope) {
    setObjectName(u"resetSection"_s);
    const auto& l10n = AppLocalizations::of();
    auto* grid = new QGridLayout(this);
    auto* title = new QLabel(l10n.resetAllSettings(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);

    auto* exportText = new QLabel(l10n.exportYourData(), this);
    auto* exportDescription = new QLabel(l10n.exportYourDataDescription(), this);
    exportDescription->setWordWrap(true);
    exportDescription->setMaximumWidth(300);
    auto* exportColumn = new QVBoxLayout;
    exportColumn->addWidget(exportText);
    exportColumn->addWidget(exportDescription);
    grid->addLayout(exportColumn, 1, 0);
    export_ = new QPushButton(l10n.export_(), this);
    grid->addWidget(export_, 1, 1, Qt::AlignRight);

    grid->addWidget(new QLabel(l10n.resetAllSettings(), this), 2, 0);
    reset_ = new QPushButton(l10n.reset(), this);
    reset_->setObjectName(u"resetButton"_s);
    reset_->setStyleSheet(u"QPushButton#resetButton { color: palette(bright-text); }"_s);
    grid->addWidget(reset_, 2, 1, Qt::AlignRight);

    connect(export_, &QPushButton::clicked, this, [this] {
        detachLogged(BackupDialog::open(this, *scope_), u"ResetSection"_s);
    });
    connect(reset_, &QPushButton::clicked, this,
            [this] { detachLogged(confirmReset(), u"ResetSection"_s); });
}

QCoro::Task<bool> ResetSection::wipeEverything(StateScope* scope) {
    auto wiping = scope->read(wipeManagerProvider).wipe();
    co_await std::move(wiping);
    co_return true;
}

namespace {

QCoro::Task<bool> resetSectionWipe(StateScope* scope, WipeType type) {
    auto wiping = scope->read(wipeManagerProvider).wipe(QSet<WipeType>{type});
    co_await std::move(wiping);
    co_return true;
}

}  // namespace

QCoro::Task<void> ResetSection::confirmRemoveAll(QWidget* context, StateScope& scope,
                                                 WipeType type) {
    const auto& l10n = AppLocalizations::of();
    const bool podcasts = type == WipeType::podcasts;
    StateScope* s = &scope;
    ConfirmationDialogOptions<bool> options;
    options.title = podcasts ? l10n.removeAllPodcastsConfirm() : l10n.removeAllStarredStationsConfirm();
    options.content =
        podcasts ? l10n.removeAllPodcastsDescription() : l10n.removeAllStarredStationsDescription();
    options.modalLevel = ModalLevel::error;
    // Removing the stations cannot be dismissed by a click beside the dialog.
    options.barrierDismissible = podcasts;
    options.onConfirmAsync = [s, type] { return resetSectionWipe(s, type); };
    auto asking = ConfirmationDialog<bool>::show(context, std::move(options));
    co_await std::move(asking);
}

QCoro::Task<void> ResetSection::confirmReset() {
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
    const auto* success = std::get_if<Success<bool>>(&result);
    if (!alive || !success || !success->value.value_or(false)) co_return;
    // The window's own close runs the shutdown: the player saves its (reset) state first.
    if (QWidget* top = window()) top->close();
}
