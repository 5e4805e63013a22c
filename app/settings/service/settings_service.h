#pragma once

#include "common/data/setting.h"
#include "settings/service/preferences_store.h"
#include "settings/service/secure_store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

// setValue was given a value of a type the store does not keep.
class UnsupportedValueTypeException : public std::invalid_argument {
public:
    explicit UnsupportedValueTypeException(const QString& typeName)
        : std::invalid_argument(
              (QStringLiteral("Unsupported value type: ") + typeName).toStdString()) {}
};

// Typed access to the preferences by key. Readers return the stored value or nullopt
// (absent, or stored with another type); callers apply their own defaults.
//
// The six credentials of the online services live in the platform's secure store, not
// in the preferences file, but are read and written here like any other text. A value
// still found in the preferences file is moved into the secure store at init; while
// no secure store is reachable it stays readable where it is, and writes fail.
class SettingsService {
public:
    SettingsService(std::shared_ptr<PreferencesStore> store,
                    std::shared_ptr<SecureStore> secureStore);

    // Builds the service and loads the credentials (the registry awaits this).
    static QCoro::Task<std::shared_ptr<SettingsService>> create(
        std::shared_ptr<PreferencesStore> store, std::shared_ptr<SecureStore> secureStore);
    QCoro::Task<void> init();

    static const QStringList& credentialKeys();
    static bool isCredentialKey(const QString& key) { return credentialKeys().contains(key); }

    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    // The stored value of a setting, or its default while unset (or stored with another type).
    template <typename T>
    T value(const Setting<T>& setting) const {
        if constexpr (std::same_as<T, bool>)
            return setting.orDefault(getBool(setting));
        else if constexpr (std::same_as<T, qint64>)
            return setting.orDefault(getInt(setting));
        else if constexpr (std::same_as<T, QString>)
            return setting.orDefault(getString(setting));
        else
            return setting.orDefault(getStringList(setting));
    }
    // A setting read as another type than its own does not compile.
    template <typename T>
    requires(!std::same_as<T, bool>) std::optional<bool> getBool(const Setting<T>&)
    const = delete;
    template <typename T>
    requires(!std::same_as<T, qint64>) std::optional<qint64> getInt(const Setting<T>&)
    const = delete;
    template <typename T>
    requires(!std::same_as<T, QString>) std::optional<QString> getString(const Setting<T>&)
    const = delete;
    template <typename T>
    requires(!std::same_as<T, QStringList>) std::optional<QStringList> getStringList(
        const Setting<T>&)
    const = delete;

    // Stores a bool, text, integer or list of texts (tested in that order); true when
    // the store confirmed the write. Throws UnsupportedValueTypeException for any
    // other value, and SecureStoreException when a credential cannot be stored securely
    // (nothing is then written anywhere). A plain value is in memory at once.
    QCoro::Task<bool> setValue(QString key, QVariant value);

    // "downloadsCustomDir" when it holds any text, else <downloads>/tavelune, else nullopt.
    QCoro::Task<std::optional<QString>> downloadsDirOrDefault();

    // Removes every preference and every credential.
    QCoro::Task<bool> wipeAllSettings();

    PreferencesStore& store() const { return *store_; }

private:
    std::optional<QVariant> value(const QString& key) const;

    std::shared_ptr<PreferencesStore> store_;
    std::shared_ptr<SecureStore> secure_;
    QHash<QString, QString> credentials_;
};
