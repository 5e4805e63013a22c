#pragma once

#include <stdexcept>
#include <string>

// A locale whose language has no table was given straight to lookupAppLocalizations.
class UnsupportedLocaleException : public std::invalid_argument {
public:
    explicit UnsupportedLocaleException(const std::string& locale)
        : std::invalid_argument("no message table for the unsupported locale \"" + locale + "\"") {}
};
