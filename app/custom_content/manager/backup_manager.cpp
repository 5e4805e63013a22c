#include "custom_content/manager/backup_manager.h"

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

QString BackupManager::backupSavedKey() {
    auto& registry = ServiceRegistry::instance();
    QString version = QCoreApplication::applicationVersion();
    if (registry.isRegistered<PackageInfo>()) version = registry.get<PackageInfo>()->version;
    return u"backupSaved_"_s + version;
}

QCoro::Task<bool> BackupManager::setBackupSaved() {
    auto settings = ServiceRegistry::instance().get<SettingsService>();
    const QString key = backupSavedKey();
    auto writing = settings->setValue(key, QVariant(true));
    co_await std::move(writing);
    co_return settings->getBool(key).value_or(false);
}
