#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

#include <qcoro/qcorotask.h>

// Whether the notes stored under a key were dismissed for the installed version: the key
// holds exactly that version. Read once; only disposeNotes changes it.
class NotesDisposedManager : public StateManager<bool> {
public:
    explicit NotesDisposedManager(QString key) : StateManager<bool>(false), key_(std::move(key)) {}
    // Stores the installed version under the key, then counts the notes as dismissed.
    QCoro::Task<void> disposeNotes();

protected:
    bool build(Ref& ref) override;

private:
    QString key_;
};

// The change log of the installed version ("kPatchNotesDisposed").
class RecentPatchNotesDisposedManager : public NotesDisposedManager {
public:
    RecentPatchNotesDisposedManager();
};

// The special notice of the installed version ("kSpecialNotesDisposed").
class SpecialNotesDisposedManager : public NotesDisposedManager {
public:
    SpecialNotesDisposedManager();
};

inline const Provider<RecentPatchNotesDisposedManager> recentPatchNotesDisposedManagerProvider{
    "recentPatchNotesDisposedManagerProvider"};
inline const Provider<SpecialNotesDisposedManager> specialNotesDisposedManagerProvider{
    "specialNotesDisposedManagerProvider"};
