#pragma once

#include <QString>

#include <stdexcept>

// A settings manager's write that the store did not confirm.
class SettingsException : public std::runtime_error {
public:
    explicit SettingsException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }
    QString toString() const { return QStringLiteral("SettingsException: ") + message_; }

private:
    QString message_;
};
