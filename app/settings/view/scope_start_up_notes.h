#pragma once

#include "settings/view/start_up_notes.h"

class StateScope;

// The start-up notes over a scope's dismissal managers and the patch-notes dialog.
class ScopeStartUpNotes : public StartUpNotes {
public:
    // The scope must outlive it.
    explicit ScopeStartUpNotes(StateScope& scope) : scope_(scope) {}

    bool patchNotesDisposed() override;
    void showPatchNotes(QWidget* context) override;
    bool specialNotesDisposed() override;
    std::optional<QString> specialNotes(const QString& version) override;
    QCoro::Task<void> disposeSpecialNotes() override;

private:
    StateScope& scope_;
};
