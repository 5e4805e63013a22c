#pragma once

#include <stdexcept>
#include <string>

// The engine could not be created or asked for a value.
class PlayerEngineException : public std::runtime_error {
public:
    explicit PlayerEngineException(const std::string& message) : std::runtime_error(message) {}
};
