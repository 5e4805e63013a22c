/*
 * Answers the start-up questions from the scope: whether notes were dismissed is read from two
 * managers, and the special notes are looked up by version in a table.
 */
#include "settings/view/scope_start_up_notes.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/data/special_notes.h"
#include "settings/manager/patch_notes_disposed_managers.h"
#include "settings/view/patch_notes_dialog.h"

using namespace Qt::StringLiterals;

bool ScopeStartUpNotes::patchNotesDisposed() {
    return scope_.read(recentPatchNotesDisposedManagerProvider).state();
}

void ScopeStartUpNotes::showPatchNotes(QWidget* context) {
    // Not awaited: the call returns while the dialog may still be open.
    detachLogged(PatchNotesDialog::show(scope_, context), u"StartUpNotes"_s);
}

bool ScopeStartUpNotes::specialNotesDisposed() {
    return scope_.read(specialNotesDisposedManagerProvider).state();
}

std::optional<QString> ScopeStartUpNotes::specialNotes(const QString& version) {
    // The leading :: is needed, as the member of the same name hides the free function.
    const auto& notes = ::specialNotes();
    const auto it = notes.constFind(version);
    // A version without an entry gives nullopt, which differs from an entry with empty text.
    if (it == notes.constEnd()) return std::nullopt;
    return *it;
}

QCoro::Task<void> ScopeStartUpNotes::disposeSpecialNotes() {
    auto disposing = scope_.read(specialNotesDisposedManagerProvider).disposeNotes();
    co_await std::move(disposing);
}
