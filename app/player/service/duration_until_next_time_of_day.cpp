/*
 * Builds the wall-clock moment on today's date and moves to tomorrow's when it is not ahead.
 */
#include "player/service/duration_until_next_time_of_day.h"

#include <chrono>

namespace {

QDateTime atTimeOn(const QDateTime& now, QDate date, QTime time) {
    QDateTime moment = now;  // keeps now's zone or offset
    moment.setDate(date);
    moment.setTime(time);
    return moment;
}

}  // namespace

Duration durationUntilNextTimeOfDay(const QDateTime& now, QTime timeOfDay) {
    const QTime wallClock(timeOfDay.hour(), timeOfDay.minute(), 0);
    QDateTime next = atTimeOn(now, now.date(), wallClock);
    // At exactly 07:00:00.000 a target of 07:00 is not later, so tomorrow's is taken rather than
    // zero.
    if (!(next > now)) next = atTimeOn(now, now.date().addDays(1), wallClock);
    return std::chrono::duration_cast<Duration>(std::chrono::milliseconds(now.msecsTo(next)));
}
