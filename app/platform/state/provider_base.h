#pragma once

#include "platform/state/family_key.h"

#include <QString>

#include <functional>
#include <memory>

class ManagerBase;
class FamilyBase;
class ServiceRegistry;

// How long a scope keeps a manager.
enum class Lifetime {
    keepAlive,    // as long as the scope
    autoDispose,  // dropped once nothing watches, listens to or keeps it alive
};

// What every provider shares with its copies: name, lifetime, identity and factory.
struct ProviderCore {
    QString name;
    Lifetime lifetime = Lifetime::keepAlive;
    std::shared_ptr<const void> family;  // the family a member comes from, else null
    FamilyKey key;                       // the member's key, else empty
    // Builds the manager with the services of the scope's registry.
    std::function<std::unique_ptr<ManagerBase>(ServiceRegistry&)> create;
};

// The untyped face of a provider: what the scope and observers need to know.
// Copies are cheap and compare equal; a plain provider is equal only to its
// copies, a family member to every member of the same family with an equal key.
class ProviderBase {
public:
    const QString& name() const { return core_->name; }
    Lifetime lifetime() const { return core_->lifetime; }
    bool isAutoDispose() const { return core_->lifetime == Lifetime::autoDispose; }
    bool isFamilyMember() const { return bool(core_->family); }
    bool belongsTo(const FamilyBase& family) const;
    // The name of the family a member comes from; empty for a plain provider.
    QString familyName() const;

    bool operator==(const ProviderBase& other) const {
        if (core_ == other.core_) return true;
        if (!core_->family || core_->family != other.core_->family) return false;
        return core_->key == other.core_->key;
    }
    std::size_t hash() const {
        if (!core_->family) return std::hash<const void*>{}(core_.get());
        return std::hash<const void*>{}(core_->family.get()) ^ (core_->key.hash() * 31u);
    }

protected:
    explicit ProviderBase(std::shared_ptr<const ProviderCore> core) : core_(std::move(core)) {}

private:
    friend class StateScope;
    std::shared_ptr<const ProviderCore> core_;
};

struct ProviderBaseHash {
    std::size_t operator()(const ProviderBase& p) const { return p.hash(); }
};

// The untyped face of a family, for invalidateFamily.
class FamilyBase {
public:
    const QString& name() const { return *name_; }
    Lifetime lifetime() const { return lifetime_; }

protected:
    FamilyBase(QString name, Lifetime lifetime)
        : name_(std::make_shared<const QString>(std::move(name))), lifetime_(lifetime) {}
    // The family's identity; members hold it so that it outlives them.
    std::shared_ptr<const QString> name_;
    Lifetime lifetime_;

    friend class ProviderBase;
};

inline bool ProviderBase::belongsTo(const FamilyBase& family) const {
    return core_->family && core_->family == family.name_;
}

inline QString ProviderBase::familyName() const {
    // A member's family identity is always the family's name (FamilyBase::name_).
    return core_->family ? *static_cast<const QString*>(core_->family.get()) : QString();
}
