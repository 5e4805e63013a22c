#pragma once

#include "custom_content/data/backup_state.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

// The ticks of the backup dialog, forgotten when the dialog closes.
class BackupManager : public StateManager<BackupState> {
public:
    void setLocalAudio(bool value);
    void setPodcast(bool value);
    void setRadio(bool value);
    // Remembers that everything was exported for this version; true when the store kept it.
    QCoro::Task<bool> setBackupSaved();

    // "backupSaved_" followed by the installed version.
    static QString backupSavedKey();
};

inline const Provider<BackupManager> backupManagerProvider{"backupManagerProvider",
                                                           Lifetime::autoDispose};
