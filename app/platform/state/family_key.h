/*
 * Wraps a value of any comparable, hashable type in an immutable model behind a small virtual
 * interface, so that one hash map can hold keys of unrelated types. Hashing and comparison pass
 * from the key to its model, which goes back to the concrete type only after a typeid check.
 * Copies of a key share one model, and an empty key has none.
 */
#pragma once

#include <QHashFunctions>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

// What a family member is identified by: any value with == and a hash (qHash or
// std::hash), type-erased so that members of every family share one map.
// Two keys are equal when they hold the same type and compare equal.
template <typename K>
concept FamilyKeyable = std::equality_comparable<K> &&(
    requires(const K& k) {
        { qHash(k) } -> std::convertible_to<std::size_t>;
    } ||
    requires(const K& k) {
        { std::hash<K>{}(k) } -> std::convertible_to<std::size_t>;
    } ||
    std::is_enum_v<K>);

class FamilyKey {
public:
    FamilyKey() = default;

    // Excluding FamilyKey itself makes copying a non-const key use the copy constructor instead of
    // wrapping a key inside a key.
    template <typename K>
    requires(FamilyKeyable<std::decay_t<K>> &&
             !std::is_same_v<std::decay_t<K>, FamilyKey>) explicit FamilyKey(K&& key)
        : model_(std::make_shared<Model<std::decay_t<K>>>(std::forward<K>(key))) {}

    bool isEmpty() const { return !model_; }
    std::size_t hash() const { return model_ ? model_->hash() : 0; }
    bool operator==(const FamilyKey& other) const {
        // Settles copies, which share a model, and two empty keys, which are both null. Past this
        // line at most one side is null.
        if (model_ == other.model_) return true;
        if (!model_ || !other.model_) return false;
        return model_->equals(*other.model_);
    }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual std::size_t hash() const = 0;
        virtual bool equals(const Concept& other) const = 0;
        virtual const std::type_info& type() const = 0;
    };
    template <typename K>
    struct Model final : Concept {
        explicit Model(K k) : key(std::move(k)) {}
        K key;
        std::size_t hash() const override {
            // An enum is hashed by its underlying value, so it needs no qHash of its own.
            if constexpr (std::is_enum_v<K>) {
                return std::hash<std::underlying_type_t<K>>{}(std::underlying_type_t<K>(key));
            } else if constexpr (requires { qHash(key); }) {
                return std::size_t(qHash(key));
            } else {
                return std::hash<K>{}(key);
            }
        }
        bool equals(const Concept& other) const override {
            // The type test must come first, since the cast is valid only for the same K. An int 1
            // and a long long 1 are therefore different keys.
            return other.type() == typeid(K) && static_cast<const Model&>(other).key == key;
        }
        const std::type_info& type() const override { return typeid(K); }
    };
    std::shared_ptr<const Concept> model_;
};
