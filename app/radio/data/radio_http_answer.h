#pragma once

#include <QByteArray>

// What a server sent back: its HTTP status (also an error status) and the body.
struct RadioHttpAnswer {
    int status = 0;
    QByteArray body{};
};
