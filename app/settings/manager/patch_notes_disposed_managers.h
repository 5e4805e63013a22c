#pragma once

#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

struct PackageInfo;
class SettingsService;

// Whether the notes stored under a key were dismissed for the installed version: the key
// holds exactly that version. Read once; only disposeNotes changes it.
class NotesDisposedManager : public StateManager<bool> {
public:
    NotesDisposedManager(LazyService<SettingsService> settings, LazyService<PackageInfo> package,
                         QString key)
        : StateManager<bool>(false),
          settings_(std::move(settings)),
          package_(std::move(package)),
          key_(std::move(key)) {}
    // Stores the installed version under the key, then counts the notes as dismissed.
    QCoro::Task<void> disposeNotes();

protected:
    bool build(Ref& ref) override;

private:
    QString installedVersion() const;

    LazyService<SettingsService> settings_;
    LazyService<PackageInfo> package_;
    QString key_;
};

// The change log of the installed version ("kPatchNotesDisposed").
class RecentPatchNotesDisposedManager : public NotesDisposedManager {
public:
    RecentPatchNotesDisposedManager(LazyService<SettingsService> settings,
                                    LazyService<PackageInfo> package);
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<RecentPatchNotesDisposedManager> fromServices(ServiceRegistry& services);
};

// The special notice of the installed version ("kSpecialNotesDisposed").
class SpecialNotesDisposedManager : public NotesDisposedManager {
public:
    SpecialNotesDisposedManager(LazyService<SettingsService> settings,
                                LazyService<PackageInfo> package);
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<SpecialNotesDisposedManager> fromServices(ServiceRegistry& services);
};

inline const Provider<RecentPatchNotesDisposedManager> recentPatchNotesDisposedManagerProvider{
    "recentPatchNotesDisposedManagerProvider", Lifetime::keepAlive,
    &RecentPatchNotesDisposedManager::fromServices};
inline const Provider<SpecialNotesDisposedManager> specialNotesDisposedManagerProvider{
    "specialNotesDisposedManagerProvider", Lifetime::keepAlive,
    &SpecialNotesDisposedManager::fromServices};
