#pragma once

#include <QString>

#include <optional>
#include <utility>

// One stored preference: its key and the value every reader uses while the key is unset.
// It converts to its key, so a setting goes wherever a key does (the settings families,
// SettingsService, the preferences store).
template <typename T>
class Setting {
public:
    explicit Setting(QString key, T defaultValue = T{})
        : key_(std::move(key)), default_(std::move(defaultValue)) {}

    const QString& key() const { return key_; }
    const T& defaultValue() const { return default_; }
    // The stored value, or the default while unset.
    T orDefault(const std::optional<T>& stored) const { return stored.value_or(default_); }

    operator const QString&() const { return key_; }

private:
    QString key_;
    T default_;
};
