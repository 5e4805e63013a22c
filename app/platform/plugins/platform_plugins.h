#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

// A platform plugin that `App` asked for was never registered by the host.
class PlatformPluginMissingException : public std::runtime_error {
public:
    explicit PlatformPluginMissingException(const std::string& type)
        : std::runtime_error("no platform plugin registered for " + type) {}
};

// The platform plugins that the host registers before `App` starts: one implementation per
// interface, looked up by interface type. `App` sees only the interfaces; tests register
// fakes. Used on the UI thread only.
class PlatformPlugins {
public:
    static PlatformPlugins& instance();

    // Records `key` in the registration order without installing anything (a plugin whose
    // registrar is taken and released at once).
    void registerKey(const QString& key) { keys_ << key; }

    // Installs `plugin` as the implementation of T under `key` (a later one replaces it).
    template <typename T>
    void registerPlugin(const QString& key, std::shared_ptr<T> plugin) {
        if (!keys_.contains(key)) keys_ << key;
        plugins_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(plugin));
    }

    template <typename T>
    std::shared_ptr<T> get() const {
        auto it = plugins_.find(std::type_index(typeid(T)));
        if (it == plugins_.end() || !it->second)
            throw PlatformPluginMissingException(typeid(T).name());
        return std::static_pointer_cast<T>(it->second);
    }

    template <typename T>
    bool has() const {
        return plugins_.count(std::type_index(typeid(T))) > 0;
    }

    // Takes the implementation of T away again (tests).
    template <typename T>
    void remove() {
        plugins_.erase(std::type_index(typeid(T)));
    }

    // The registration keys in the order the host registered them.
    const QStringList& keys() const { return keys_; }

    void reset() {
        plugins_.clear();
        keys_.clear();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> plugins_;
    QStringList keys_;
};
