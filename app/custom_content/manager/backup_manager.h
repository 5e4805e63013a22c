#pragma once

#include "custom_content/data/backup_state.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

#include <memory>

struct PackageInfo;
class SettingsService;

// The ticks of the backup dialog, forgotten when the dialog closes.
class BackupManager : public StateManager<BackupState> {
public:
    // `package` gives null while no package information is registered.
    BackupManager(LazyService<SettingsService> settings, LazyService<PackageInfo> package)
        : settings_(std::move(settings)), package_(std::move(package)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<BackupManager> fromServices(ServiceRegistry& services);

    void setLocalAudio(bool value);
    void setPodcast(bool value);
    void setRadio(bool value);
    // Remembers that everything was exported for this version; true when the store kept it.
    QCoro::Task<bool> setBackupSaved();

    // "backupSaved_" followed by the installed version.
    QString backupSavedKey() const;

private:
    LazyService<SettingsService> settings_;
    LazyService<PackageInfo> package_;
};

inline const Provider<BackupManager> backupManagerProvider{
    "backupManagerProvider", Lifetime::autoDispose, &BackupManager::fromServices};
