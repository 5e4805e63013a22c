#pragma once

#include <QString>

#include <stdexcept>

// A file that could not be read or written, or an import that left items out. The text is
// shown to the user as it stands.
class CustomContentException : public std::runtime_error {
public:
    explicit CustomContentException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
