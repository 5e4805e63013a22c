#pragma once

#include "settings/service/secure_store.h"

#include <chrono>

// The platform's credential store through QtKeychain (Secret Service on Linux,
// Keychain on macOS). Never falls back to a plain file. Where no store exists at all (no
// session bus, no backend) a removal succeeds: nothing can be stored there.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("org.brimwell.Tavelune"),
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString service_;
    std::chrono::milliseconds timeout_;
};
