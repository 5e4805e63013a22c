#pragma once

#include "settings/data/license_entry.h"
#include "settings/service/license_entry_source.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

#include <qcoro/qcorotask.h>

// The licence texts by package name, in the order the names were first met. One for the
// process; the licences dialog fills it the first time it opens.
class LicenseStore : public QObject {
    Q_OBJECT
public:
    // Empties the store, then files every entry of the stream under its first package. Notifies
    // when the stream has ended; a failure of the stream closes it, reaches the caller and
    // notifies nobody.
    QCoro::Task<void> load(std::shared_ptr<LicenseEntrySource> entries);

    QStringList packages() const { return names_; }
    // The entries of a name of `packages`.
    QList<LicenseEntry> licenses(const QString& package) const;
    bool isEmpty() const { return names_.isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    QStringList names_;
    QHash<QString, QList<LicenseEntry>> entries_;
};
