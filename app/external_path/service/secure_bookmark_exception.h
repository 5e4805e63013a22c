#pragma once

#include <QString>

#include <stdexcept>

// A kept bookmark that could not be restored: unreadable text, a late or broken answer.
class SecureBookmarkException : public std::runtime_error {
public:
    explicit SecureBookmarkException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
