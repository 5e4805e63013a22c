#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

class ServiceNotRegisteredException : public std::runtime_error {
public:
    explicit ServiceNotRegisteredException(const std::string& type)
        : std::runtime_error("no service registered for " + type) {}
};

// The process-wide map from a service type to how it is built. Used on the UI thread only.
class ServiceRegistry {
public:
    enum class Kind { factory, lazySingleton, awaitedFactory, awaitedSingleton };

    static ServiceRegistry& instance();

    // A new object on every lookup.
    template <typename T>
    void registerFactory(std::function<std::shared_ptr<T>()> build) {
        put<T>(Kind::factory, [b = std::move(build)]() { return std::shared_ptr<void>(b()); });
    }

    // Built on the first lookup, then cached. A builder that throws caches nothing.
    template <typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> build) {
        put<T>(Kind::lazySingleton,
               [b = std::move(build)]() { return std::shared_ptr<void>(b()); });
    }

    // Awaits the builder now and caches what it returns; its failure reaches the caller
    // and nothing is registered.
    template <typename T>
    QCoro::Task<std::shared_ptr<T>> registerAwaited(
        Kind kind, std::function<QCoro::Task<std::shared_ptr<T>>()> build) {
        std::shared_ptr<T> object = co_await build();
        registerInstance<T>(object, kind);
        co_return object;
    }

    // Registers a ready object (also how tests put a fake in place of a service).
    template <typename T>
    void registerInstance(std::shared_ptr<T> object, Kind kind = Kind::lazySingleton) {
        put<T>(kind, nullptr);
        auto& entry = entries_.at(std::type_index(typeid(T)));
        entry.cached = object;
        created_.push_back(object);
    }

    template <typename T>
    std::shared_ptr<T> get() {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end()) throw ServiceNotRegisteredException(typeid(T).name());
        Entry& entry = it->second;
        if (entry.cached) return std::static_pointer_cast<T>(entry.cached);
        auto object = entry.build();  // may throw: nothing is cached then
        if (entry.kind != Kind::factory) {
            // The builder may have registered more entries: look the entry up again.
            auto& fresh = entries_.at(std::type_index(typeid(T)));
            fresh.cached = object;
            created_.push_back(object);
        }
        return std::static_pointer_cast<T>(object);
    }

    // T's object, built if need be, or nullptr when nothing registers T.
    template <typename T>
    std::shared_ptr<T> find() {
        return isRegistered<T>() ? get<T>() : nullptr;
    }

    // The object already built for T, or nullptr; builds nothing and throws nothing. Cheap
    // enough for paint events.
    template <typename T>
    T* peek() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end()) return nullptr;
        return static_cast<T*>(it->second.cached.get());
    }

    // Drops T's registration; the registry's reference to its object goes with it.
    template <typename T>
    void remove() {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end()) return;
        const std::shared_ptr<void> object = std::move(it->second.cached);
        entries_.erase(it);
        if (!object) return;
        auto created = std::find(created_.rbegin(), created_.rend(), object);
        if (created != created_.rend()) created_.erase(std::next(created).base());
    }

    template <typename T>
    bool isRegistered() const {
        return entries_.count(std::type_index(typeid(T))) > 0;
    }

    template <typename T>
    bool isCreated() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it != entries_.end() && it->second.cached != nullptr;
    }

    template <typename T>
    Kind kindOf() const {
        return entries_.at(std::type_index(typeid(T))).kind;
    }

    // Drops every registration and releases cached objects in reverse creation order.
    void reset();

private:
    struct Entry {
        Kind kind;
        std::function<std::shared_ptr<void>()> build;
        std::shared_ptr<void> cached;
    };

    template <typename T>
    void put(Kind kind, std::function<std::shared_ptr<void>()> build) {
        const auto key = std::type_index(typeid(T));
        entries_.erase(key);
        entries_.emplace(key, Entry{kind, std::move(build), nullptr});
    }

    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<std::shared_ptr<void>> created_;
};
