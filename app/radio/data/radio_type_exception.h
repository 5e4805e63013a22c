#pragma once

#include "radio/data/radio_exception.h"

// A directory answer that parses but holds a value of the wrong kind ("bitrate" as text).
// The server is answering, so another one is not tried.
class RadioTypeException : public RadioException {
public:
    using RadioException::RadioException;
};
