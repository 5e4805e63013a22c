#pragma once

#include <QDateTime>
#include <QString>

struct DateTimeX {
    // year_month_day_hour_minute in the value's own time zone, no leading zeros:
    // 7 May 2024 09:03 -> 2024_5_7_9_3.
    static QString toPodcastTimeStamp(const QDateTime& dateTime);
};
