#pragma once

#include <stdexcept>
#include <string>

// The tag reader could not parse the file (unknown container, truncated, empty, not audio).
class TagParseException : public std::runtime_error {
public:
    explicit TagParseException(const std::string& message) : std::runtime_error(message) {}
};
