#pragma once

#include <stdexcept>
#include <string>

// A saved map form that cannot be read back into an Audio.
class AudioMapException : public std::runtime_error {
public:
    explicit AudioMapException(const std::string& message) : std::runtime_error(message) {}
};
