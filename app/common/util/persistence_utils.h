#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// The working directory cannot be found or made.
class WorkingDirException : public std::runtime_error {
public:
    explicit WorkingDirException(const std::string& message) : std::runtime_error(message) {}
};

// The application's private working directory, "tavelune" in the user's library folder:
// created on first use and remembered. Throws WorkingDirException (and remembers nothing)
// when the library folder is unknown or the directory cannot be made.
QString getWorkingDir();
// Forgets the remembered path: the next call asks StandardDirs again.
void forgetWorkingDir();
