#pragma once

#include <QString>

// Image locations that keep failing to load. A location counts as failed from its third
// failure in a series whose failures are at most 300 s apart, until 300 s after the last
// one. Kept in memory for the life of the process; time from Clock::instance().
class FailedImageUrls {
public:
    static void add(const QString& url);
    // May forget a location whose last failure is more than 300 s old.
    static bool contains(const QString& url);
    // Forgets every failure, as a new process would start.
    static void clear();
};
