#pragma once

#include <stdexcept>
#include <string>

// A network picture could not be loaded: refused address, network failure, time-out,
// too large, or bytes that are not a picture.
class ImageLoadException : public std::runtime_error {
public:
    explicit ImageLoadException(const std::string& what) : std::runtime_error(what) {}
};
