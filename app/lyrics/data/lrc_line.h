#pragma once

#include <QString>

// One synced lyrics line: when it is sung, from the start of the title, and its text.
struct LrcLine {
    qint64 timestampMs = 0;
    QString text;

    bool operator==(const LrcLine&) const = default;
};
