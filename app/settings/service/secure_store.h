#pragma once

#include "extensions/localized_error.h"

#include <QString>

#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

// The secure store cannot be reached or refused the operation. Carries no secret. The user
// reads a sentence of the catalogue; the store's own words (a D-Bus path, ...) go to the log.
class SecureStoreException : public std::runtime_error, public LocalizedError {
public:
    explicit SecureStoreException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
    QString localizedMessage(const AppLocalizations& l10n) const override;
};

// The platform's protected credential store, by key. Every operation throws
// SecureStoreException when the store is not reachable.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    // nullopt when no entry exists.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Succeeds when no entry exists.
    virtual QCoro::Task<void> remove(QString key) = 0;
};
