#pragma once

#include <QString>

#include <stdexcept>

// A library operation failed; the message says what the user lost or must do.
class LocalAudioException : public std::runtime_error {
public:
    explicit LocalAudioException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
