/*
 * Loads the preferences store from the path given at construction, or from the store's default
 * path when that one is empty.
 */
#include "plugins/json_preferences.h"

#include "settings/service/preferences_store.h"

JsonPreferences::JsonPreferences(QString filePath) : filePath_(std::move(filePath)) {}

QCoro::Task<std::shared_ptr<PreferencesStore>> JsonPreferences::load() {
    QString path = filePath_.isEmpty() ? PreferencesStore::defaultFilePath() : filePath_;
    co_return co_await PreferencesStore::load(std::move(path));
}
