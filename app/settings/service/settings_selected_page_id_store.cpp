/*
 * Keeps the selected page id as a text under one fixed key of the settings service; reading gives
 * nullopt when the key is absent or holds another type.
 */
#include "settings/service/settings_selected_page_id_store.h"

#include "common/data/preference_keys.h"
#include "settings/service/settings_service.h"

SettingsSelectedPageIdStore::SettingsSelectedPageIdStore(std::shared_ptr<SettingsService> settings)
    : settings_(std::move(settings)) {}

std::optional<QString> SettingsSelectedPageIdStore::read() const {
    return settings_->getString(PreferenceKeys::selectedPageId);
}

QCoro::Task<bool> SettingsSelectedPageIdStore::write(QString pageId) {
    // Keep the service alive across the write.
    auto settings = settings_;
    co_return co_await settings->setValue(PreferenceKeys::selectedPageId, pageId);
}
