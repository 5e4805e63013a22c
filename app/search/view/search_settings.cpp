/*
 * Gives the search controls static access to stored preferences. Reads ask the settings service
 * directly, while writes and the watch go through the managers that belong to the key. Each path
 * first checks that the service is registered in the scope, so the controls can be used without
 * one.
 */
#include "search/view/search_settings.h"

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"

using namespace Qt::StringLiterals;

namespace {
bool searchSettingsAvailable(StateScope& scope) {
    return scope.services().isRegistered<SettingsService>();
}
}  // namespace

// The empty optional keeps "no value" apart from a stored false; the theme and podcast index
// getters below hand it to their key's orDefault.
std::optional<bool> SearchSettings::getBool(StateScope& scope, const QString& key) {
    if (!searchSettingsAvailable(scope)) return std::nullopt;
    return scope.services().get<SettingsService>()->getBool(key);
}

// A missing list and an empty one both give an empty set. Order and duplicates are lost: a, b, a
// becomes two entries.
QSet<QString> SearchSettings::stringSet(StateScope& scope, const QString& key) {
    if (!searchSettingsAvailable(scope)) return {};
    const auto list = scope.services().get<SettingsService>()->getStringList(key);
    if (!list) return {};
    return QSet<QString>(list->begin(), list->end());
}

// Returns without waiting for the write, so a caller must not count on the new value being stored
// when this returns. The same holds for the two list writers below.
void SearchSettings::setString(StateScope& scope, const QString& key, const QString& value) {
    if (!searchSettingsAvailable(scope)) return;
    detachLogged(scope.read(settingsStringManagerProvider(key)).set(value), u"SearchSettings"_s);
}

void SearchSettings::addToList(StateScope& scope, const QString& key, const QString& value) {
    if (!searchSettingsAvailable(scope)) return;
    detachLogged(scope.read(settingsStringListManagerProvider(key)).add(value),
                 u"SearchSettings"_s);
}

void SearchSettings::removeFromList(StateScope& scope, const QString& key, const QString& value) {
    if (!searchSettingsAvailable(scope)) return;
    detachLogged(scope.read(settingsStringListManagerProvider(key)).remove(value),
                 u"SearchSettings"_s);
}

void SearchSettings::watchSet(StateScope& scope, const QString& key, QObject* owner,
                              std::function<void(const QSet<QString>&)> onChange) {
    if (!searchSettingsAvailable(scope)) return;
    scope.watch(settingsStringListManagerProvider(key), owner,
                [onChange = std::move(onChange)](const std::optional<QStringList>& list) {
                    // An unset list reaches the callback as an empty set, the same as stringSet
                    // would return for it.
                    onChange(list ? QSet<QString>(list->begin(), list->end()) : QSet<QString>{});
                });
}

bool SearchSettings::useVerdelTheme(StateScope& scope) {
    return PreferenceKeys::useVerdelTheme.orDefault(getBool(scope, PreferenceKeys::useVerdelTheme));
}
bool SearchSettings::usePodcastIndex(StateScope& scope) {
    return PreferenceKeys::usePodcastIndex.orDefault(
        getBool(scope, PreferenceKeys::usePodcastIndex));
}
