#include "search/view/search_settings.h"

#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/preference_keys.h"

using namespace Qt::StringLiterals;

namespace {
bool searchSettingsAvailable() {
    return ServiceRegistry::instance().isRegistered<SettingsService>() && StateScope::hasRoot();
}
}  // namespace

std::optional<bool> SearchSettings::getBool(const QString& key) {
    if (!searchSettingsAvailable()) return std::nullopt;
    return ServiceRegistry::instance().get<SettingsService>()->getBool(key);
}

QSet<QString> SearchSettings::stringSet(const QString& key) {
    if (!searchSettingsAvailable()) return {};
    const auto list = ServiceRegistry::instance().get<SettingsService>()->getStringList(key);
    if (!list) return {};
    return QSet<QString>(list->begin(), list->end());
}

void SearchSettings::setString(const QString& key, const QString& value) {
    if (!searchSettingsAvailable()) return;
    detachLogged(StateScope::root().read(settingsStringManagerProvider(key)).set(value),
                 u"SearchSettings"_s);
}

void SearchSettings::addToList(const QString& key, const QString& value) {
    if (!searchSettingsAvailable()) return;
    detachLogged(StateScope::root().read(settingsStringListManagerProvider(key)).add(value),
                 u"SearchSettings"_s);
}

void SearchSettings::removeFromList(const QString& key, const QString& value) {
    if (!searchSettingsAvailable()) return;
    detachLogged(StateScope::root().read(settingsStringListManagerProvider(key)).remove(value),
                 u"SearchSettings"_s);
}

void SearchSettings::watchSet(const QString& key, QObject* owner,
                              std::function<void(const QSet<QString>&)> onChange) {
    if (!searchSettingsAvailable()) return;
    StateScope::root().watch(
        settingsStringListManagerProvider(key), owner,
        [onChange = std::move(onChange)](const std::optional<QStringList>& list) {
            onChange(list ? QSet<QString>(list->begin(), list->end()) : QSet<QString>{});
        });
}

bool SearchSettings::useVerdelTheme() {
    return getBool(PreferenceKeys::useVerdelTheme).value_or(false);
}
bool SearchSettings::usePodcastIndex() {
    return getBool(PreferenceKeys::usePodcastIndex).value_or(false);
}
