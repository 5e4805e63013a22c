#pragma once

#include <QString>

// Natural order of two texts, ignoring letter case: both are lower-cased, runs of decimal
// digits compare by their numeric value (of any length: no integer is parsed), every other
// character by its UTF-16 unit, and a text that is a prefix of the other comes first.
// Negative, zero or positive. A strict weak order: texts that differ only in letter case or in
// leading zeros of a number are equivalent.
int compareCaseInsensitive(const QString& a, const QString& b);
