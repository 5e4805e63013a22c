/*
 * Stands in for a credential store with a hash, a switch that makes its operations throw, and
 * views of the entries and write count.
 */
#pragma once

#include "settings/service/secure_store.h"

#include <QHash>

// A secure store in memory, for tests. It can be made unreachable.
class InMemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // Switching off keeps the entries, which can be read again after switching back on.
    void setReachable(bool reachable) { reachable_ = reachable; }
    const QHash<QString, QString>& entries() const { return entries_; }
    int writes() const { return writes_; }

private:
    void check() const;
    QHash<QString, QString> entries_;
    bool reachable_ = true;
    int writes_ = 0;
};
