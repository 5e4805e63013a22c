#pragma once

#include <QString>

#include <stdexcept>

// A playlist cannot be created or renamed with this name; the message says why.
class PlaylistNameException : public std::runtime_error {
public:
    explicit PlaylistNameException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
