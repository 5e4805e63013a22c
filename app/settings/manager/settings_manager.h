#pragma once

#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_exception.h"
#include "settings/service/settings_service.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// The state of one preference key: its stored value, or nullopt while absent (callers
// apply the key's default). Managers do not observe the store: a key written around
// them shows up when they build again (after an invalidation).
//
// Operations compute the new value from the service's current value, which a write
// changes at once, not from the confirmed state: two quick add() calls keep both items.
// The state itself changes only when the store confirms the write.
template <typename T>
class SettingsManager : public StateManager<std::optional<T>> {
public:
    SettingsManager(LazyService<SettingsService> service, QString key)
        : lookUp_(std::move(service)), key_(std::move(key)) {}
    const QString& key() const { return key_; }

    // Writes the value, then publishes the stored value. Throws SettingsException when
    // the store does not confirm (the state stays); the service's own failures pass
    // through unchanged.
    QCoro::Task<void> set(T value) {
        // The manager may be disposed while the write is in flight.
        QPointer<ManagerBase> alive(this);
        auto service = settingsService();
        const QString failure = failurePrefix() + key_;
        const bool confirmed = co_await service->setValue(key_, QVariant::fromValue(value));
        if (!confirmed) throw SettingsException(failure);
        if (alive) this->setState(readValue(*service));
    }

protected:
    std::optional<T> build(Ref&) override { return readValue(*settingsService()); }

    std::shared_ptr<SettingsService> settingsService() {
        if (!service_) service_ = lookUp_.get();
        return service_;
    }
    // The value to change, as the service holds it now.
    std::optional<T> current() { return readValue(*settingsService()); }

    virtual std::optional<T> readValue(const SettingsService& service) const = 0;
    virtual QString failurePrefix() const = 0;

private:
    LazyService<SettingsService> lookUp_;
    QString key_;
    std::shared_ptr<SettingsService> service_;
};

// How the families below build their members: with the SettingsService of the scope's
// registry, looked up at the first read.
template <typename M>
std::unique_ptr<M> settingsManagerFromServices(ServiceRegistry& services, const QString& key) {
    return std::make_unique<M>(LazyService<SettingsService>::in(services), key);
}

class SettingsBoolManager : public SettingsManager<bool> {
public:
    using SettingsManager::SettingsManager;
    // Stores the negation of the current value (absent counts as false).
    QCoro::Task<void> toggle();

protected:
    std::optional<bool> readValue(const SettingsService& s) const override {
        return s.getBool(key());
    }
    QString failurePrefix() const override {
        return QStringLiteral("Failed to set bool for key: ");
    }
};

class SettingsIntManager : public SettingsManager<qint64> {
public:
    using SettingsManager::SettingsManager;

protected:
    std::optional<qint64> readValue(const SettingsService& s) const override {
        return s.getInt(key());
    }
    QString failurePrefix() const override { return QStringLiteral("Failed to set int for key: "); }
};

class SettingsStringManager : public SettingsManager<QString> {
public:
    using SettingsManager::SettingsManager;

protected:
    std::optional<QString> readValue(const SettingsService& s) const override {
        return s.getString(key());
    }
    QString failurePrefix() const override {
        return QStringLiteral("Failed to set string for key: ");
    }
};

class SettingsStringListManager : public SettingsManager<QStringList> {
public:
    using SettingsManager::SettingsManager;
    // Appends the text unless the list holds it; writes nothing then.
    QCoro::Task<void> add(QString text);
    // Removes its first occurrence; writes nothing when absent. The last one leaves [].
    QCoro::Task<void> remove(QString text);

protected:
    std::optional<QStringList> readValue(const SettingsService& s) const override {
        return s.getStringList(key());
    }
    QString failurePrefix() const override {
        return QStringLiteral("Failed to set string list for key: ");
    }
};

// One manager per key, for the life of the scope.
inline const Family<SettingsBoolManager, QString> settingsBoolManagerProvider{
    "settingsBoolManagerProvider",
    Lifetime::keepAlive,
    {.createFrom = &settingsManagerFromServices<SettingsBoolManager>}};
inline const Family<SettingsIntManager, QString> settingsIntManagerProvider{
    "settingsIntManagerProvider",
    Lifetime::keepAlive,
    {.createFrom = &settingsManagerFromServices<SettingsIntManager>}};
inline const Family<SettingsStringManager, QString> settingsStringManagerProvider{
    "settingsStringManagerProvider",
    Lifetime::keepAlive,
    {.createFrom = &settingsManagerFromServices<SettingsStringManager>}};
inline const Family<SettingsStringListManager, QString> settingsStringListManagerProvider{
    "settingsStringListManagerProvider",
    Lifetime::keepAlive,
    {.createFrom = &settingsManagerFromServices<SettingsStringListManager>}};

// After SettingsService::wipeAllSettings: every settings manager reads its key again.
void invalidateSettingsManagers(StateScope& scope);
