#pragma once

#include <stdexcept>

// Audio::local on a file that is missing or cannot be played.
class AudioCreationException : public std::runtime_error {
public:
    AudioCreationException()
        : std::runtime_error("Audio creation aborted! File does not exist or is not playable") {}
};
