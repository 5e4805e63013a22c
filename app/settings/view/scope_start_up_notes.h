#pragma once

#include "settings/view/start_up_notes.h"

// The start-up notes over the root scope's dismissal managers and the patch-notes dialog.
class ScopeStartUpNotes : public StartUpNotes {
public:
    bool patchNotesDisposed() override;
    void showPatchNotes(QWidget* context) override;
    bool specialNotesDisposed() override;
    std::optional<QString> specialNotes(const QString& version) override;
    QCoro::Task<void> disposeSpecialNotes() override;
};
