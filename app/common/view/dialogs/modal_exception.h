#pragma once

#include <stdexcept>
#include <string>

// How a dialog reports that it closed without a confirmed value.
class ModalException : public std::runtime_error {
public:
    explicit ModalException(const std::string& message) : std::runtime_error(message) {}

    static ModalException canceled() { return ModalException("AdaptiveModal canceled"); }
    static ModalException error() { return ModalException("AdaptiveModal error"); }
};
