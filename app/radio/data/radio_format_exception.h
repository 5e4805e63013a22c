#pragma once

#include "radio/data/radio_exception.h"

// A directory answer that is no JSON array or object (an error page, a cut or oversized
// body). The only failure that moves a call to another server.
class RadioFormatException : public RadioException {
public:
    using RadioException::RadioException;
};
