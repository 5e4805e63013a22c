#pragma once

#include "platform/plugins/preferences_plugin.h"

#include <QString>

// The preferences file in the user's configuration folder.
class JsonPreferences : public PreferencesPlugin {
public:
    explicit JsonPreferences(QString filePath = {});
    QCoro::Task<std::shared_ptr<PreferencesStore>> load() override;

private:
    QString filePath_;
};
