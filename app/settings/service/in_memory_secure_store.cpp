/*
 * Keeps the entries in a hash. Each operation calls check() first, so an unreachable store throws
 * before anything is read, counted or changed.
 */
#include "settings/service/in_memory_secure_store.h"

using namespace Qt::StringLiterals;

void InMemorySecureStore::check() const {
    if (!reachable_)
        throw SecureStoreException(
            u"No secure credential store is reachable: test store offline"_s);
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
    check();
    auto it = entries_.constFind(key);
    co_return it == entries_.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value) {
    check();
    // Overwriting a key counts as well, so this can exceed the number of entries.
    ++writes_;
    entries_.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemorySecureStore::remove(QString key) {
    check();
    entries_.remove(key);
    co_return;
}
