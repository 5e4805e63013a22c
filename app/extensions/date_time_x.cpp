/*
 * Joins date and time parts into a stamp; seconds are dropped, so times within one minute give
 * equal stamps.
 */
#include "extensions/date_time_x.h"

QString DateTimeX::toPodcastTimeStamp(const QDateTime& dateTime) {
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    return QString::number(d.year()) + u'_' + QString::number(d.month()) + u'_' +
           QString::number(d.day()) + u'_' + QString::number(t.hour()) + u'_' +
           QString::number(t.minute());
}
