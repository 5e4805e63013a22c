#pragma once

#include <QString>

#include <stdexcept>

// The base of the radio's failures: what() and text() give the same sentence.
class RadioException : public std::runtime_error {
public:
    explicit RadioException(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
