#pragma once

#include "player/data/duration.h"

#include <QDateTime>
#include <QTime>

// The time from `now` until the next moment, in now's time zone, whose wall clock shows
// `timeOfDay` (hour and minute; seconds ignored). A time equal to or before now lies on
// the next day. Counted on the calendar, not as 24 hours, so it stays right on the days
// the clocks change.
Duration durationUntilNextTimeOfDay(const QDateTime& now, QTime timeOfDay);
