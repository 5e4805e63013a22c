/*
 * Shows the bundled change log in a confirmation dialog. Both buttons mark the notes as disposed
 * through the manager; the cancel button also opens the sponsor page. Links in the text and the
 * sponsor page go through HttpsLink.
 */
#include "settings/view/patch_notes_dialog.h"

#include "common/view/dialogs/confirmation_dialog.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/data/project_info.h"
#include "settings/manager/patch_notes_disposed_managers.h"
#include "settings/view/https_link.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kPatchNotesTag = u"PatchNotesDialog"_s;

// Started without waiting, because the dialog's callbacks are plain functions that cannot suspend.
void disposePatchNotes(StateScope& scope) {
    detachLogged(scope.read(recentPatchNotesDisposedManagerProvider).disposeNotes(),
                 kPatchNotesTag);
}
}  // namespace

PatchNotesDialog::PatchNotesDialog(bool bottomSheet, QWidget* parent)
    : QWidget(parent), bottomSheet_(bottomSheet) {
    setObjectName(u"patchNotesDialog"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    text_ = new QTextBrowser(this);
    text_->setObjectName(u"patchNotesText"_s);
    // Links go through our check, never straight to the system.
    text_->setOpenLinks(false);
    text_->setOpenExternalLinks(false);
    // The minimum width is 300 for a bottom sheet, which show() picks in portrait, and 500
    // otherwise.
    text_->setMinimumSize(bottomSheet ? 300 : 500, 400);
    connect(text_, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { HttpsLink::open(url); });
    QFile file(u":/changelog/CHANGELOG.md"_s);
    if (file.open(QIODevice::ReadOnly)) {
        text_->setMarkdown(QString::fromUtf8(file.readAll()));
    } else {
        // An unreadable file does not stop the dialog: the reason takes the place of the notes,
        // and the buttons work as usual.
        failed_ = true;
        text_->setAlignment(Qt::AlignCenter);
        text_->setPlainText(AppLocalizations::of().changeLogUnreadable(file.errorString()));
    }
    column->addWidget(text_);
}

QCoro::Task<void> PatchNotesDialog::show(StateScope& scope, QWidget* context) {
    ConfirmationDialogOptions<bool> options;
    options.contentWidget = new PatchNotesDialog(BuildContextX::isPortrait(context));
    options.modalLevel = ModalLevel::info;
    options.confirmLabel = AppLocalizations::of().ok();
    options.cancelLabel = u"Sponsor Me"_s;
    // A click beside the dialog must not close it, as neither callback would then dispose the
    // notes.
    options.barrierDismissible = false;
    // The callbacks hold a pointer to the scope, which must stay alive until the dialog is
    // answered.
    options.onConfirm = [scope = &scope] { disposePatchNotes(*scope); };
    // Dismissed even when the browser cannot be opened.
    options.onCancel = [scope = &scope] {
        disposePatchNotes(*scope);
        HttpsLink::open(ProjectInfo::current().sponsorPage);
    };
    auto showing = ConfirmationDialog<bool>::show(context, std::move(options));
    co_await std::move(showing);
}
