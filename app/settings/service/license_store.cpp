/*
 * Drains a licence stream one entry at a time into lists grouped by package, then signals the
 * change once.
 */
#include "settings/service/license_store.h"

#include <QPointer>

QCoro::Task<void> LicenseStore::load(std::shared_ptr<LicenseEntrySource> entries) {
    // The store may be destroyed while an entry is awaited; its members must not be touched after
    // that.
    QPointer<LicenseStore> self(this);
    names_.clear();
    entries_.clear();
    try {
        for (;;) {
            auto reading = entries->next();
            std::optional<LicenseEntry> entry = co_await std::move(reading);
            if (!entry) break;
            if (!self) co_return;
            if (entry->packages.isEmpty()) continue;
            const QString& first = entry->packages.first();
            // Checked before the insertion below, so packages A, B, A are listed as A, B.
            if (!entries_.contains(first)) names_ << first;
            entries_[first] << std::move(*entry);
        }
    } catch (...) {
        entries->close();
        throw;
    }
    if (self) Q_EMIT self->changed();
}

QList<LicenseEntry> LicenseStore::licenses(const QString& package) const {
    return entries_.value(package);
}
