/*
 * Works out each changed value from what the service holds now and passes it to set(), which
 * writes it and then publishes the stored result.
 */
#include "settings/manager/settings_manager.h"

QCoro::Task<void> SettingsBoolManager::toggle() {
    return set(!current().value_or(false));
}

QCoro::Task<void> SettingsStringListManager::add(QString text) {
    QStringList list = current().value_or(QStringList());
    // This function is no coroutine, so an unchanged list needs a finished task of its own to
    // return.
    if (list.contains(text)) return []() -> QCoro::Task<void> { co_return; }();
    list.append(text);
    return set(list);
}

QCoro::Task<void> SettingsStringListManager::remove(QString text) {
    QStringList list = current().value_or(QStringList());
    if (!list.removeOne(text)) return []() -> QCoro::Task<void> { co_return; }();
    return set(list);
}

// Each value type has its own family; one left out here would keep showing values from before the
// wipe.
void invalidateSettingsManagers(StateScope& scope) {
    scope.invalidateFamily(settingsBoolManagerProvider);
    scope.invalidateFamily(settingsIntManagerProvider);
    scope.invalidateFamily(settingsStringManagerProvider);
    scope.invalidateFamily(settingsStringListManagerProvider);
}
