/*
 * Fits the settings service to the interface for remembering the selected page.
 */
#pragma once

#include "common/navigation/selected_page_id_store.h"

#include <memory>

class SettingsService;

// "selectedPageId" in the preferences, through the settings service.
class SettingsSelectedPageIdStore : public SelectedPageIdStore {
public:
    explicit SettingsSelectedPageIdStore(std::shared_ptr<SettingsService> settings);

    std::optional<QString> read() const override;
    QCoro::Task<bool> write(QString pageId) override;

private:
    // Shared, so that a running write can hold its own reference.
    std::shared_ptr<SettingsService> settings_;
};
