#pragma once

#include <stdexcept>
#include <string>

// A manager was dropped (or its build replaced) before the awaited value arrived, or
// a stale reference was used after its build was torn down.
class StateDisposedException : public std::runtime_error {
public:
    explicit StateDisposedException(const std::string& what) : std::runtime_error(what) {}
};
