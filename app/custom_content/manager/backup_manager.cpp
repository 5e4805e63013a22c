/*
 * Keeps the ticks of the backup dialog as one state value and records in the settings that a
 * backup was made. Each setter copies the state, changes one field and publishes the copy.
 */
#include "custom_content/manager/backup_manager.h"

#include "common/data/preference_keys.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "settings/service/settings_service.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void BackupManager::setLocalAudio(bool value) {
    BackupState next = state();
    next.localAudio = value;
    setState(next);
}

void BackupManager::setPodcast(bool value) {
    BackupState next = state();
    next.podcast = value;
    setState(next);
}

void BackupManager::setRadio(bool value) {
    BackupState next = state();
    next.radio = value;
    setState(next);
}

std::unique_ptr<BackupManager> BackupManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<BackupManager>(LazyService<SettingsService>::in(services),
                                           LazyService<PackageInfo>::inOrNull(services));
}

// The registered package's version wins over the application's: with "1.3.0" in the package and
// "1.2.0" in the application the key ends in "1.3.0".
QString BackupManager::backupSavedKey() const {
    QString version = QCoreApplication::applicationVersion();
    if (auto package = package_.get()) version = package->version;
    return PreferenceKeys::backupSaved(version);
}

QCoro::Task<bool> BackupManager::setBackupSaved() {
    auto settings = settings_.get();
    const QString key = backupSavedKey();
    auto writing = settings->setValue(key, QVariant(true));
    co_await std::move(writing);
    // Read back, not assumed: a value missing after the write gives false.
    co_return settings->getBool(key).value_or(false);
}
