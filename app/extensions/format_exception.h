#pragma once

#include <stdexcept>
#include <string>

// A text that is not of the form an operation reads.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};
