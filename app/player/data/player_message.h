#pragma once

#include <QString>

#include <exception>

// One entry of the player's message stream: a text for the user, or a failure.
struct PlayerMessage {
    QString text;
    std::exception_ptr error;  // set for failures; text is then the failure's message

    bool isError() const { return error != nullptr; }
};
