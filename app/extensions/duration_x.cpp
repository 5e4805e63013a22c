/*
 * Splits a microsecond count into clock parts by integer division, taking the larger whole units
 * off each smaller total.
 */
#include "extensions/duration_x.h"

QString DurationX::formattedTime(std::chrono::microseconds duration) {
    const qint64 us = duration.count();
    const qint64 hours = us / 3'600'000'000LL;
    const qint64 wholeMinutes = us / 60'000'000LL;
    // 3725 s holds 62 whole minutes: 62 - 1 * 60 = 2.
    const qint64 minutes = wholeMinutes - hours * 60;
    const qint64 seconds = us / 1'000'000LL - wholeMinutes * 60;
    auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
    const QString tail = two(minutes) + u':' + two(seconds);
    return hours > 0 ? two(hours) + u':' + tail : tail;
}
