#pragma once

#include <QString>

#include <optional>

struct IntX {
    // Milliseconds since the epoch as the locale's numeric date and 24-hour time in the
    // local time zone: "1/1/1970, 00:00" in en_US, "1.1.1970, 00:00" in de_DE. Absent, or a
    // magnitude of 10^15 or more, gives "". Never throws: a formatting error is logged and
    // what was formatted so far is returned, followed by ", ".
    static QString unixTimeToDateString(std::optional<qint64> msSinceEpoch);
    // The same with the locale name ("en_US", "de_DE"; "C", "POSIX", "und" and "" read as
    // en_US) and the IANA time zone given.
    static QString unixTimeToDateString(std::optional<qint64> msSinceEpoch,
                                        const QString& localeName, const QString& timeZoneId);
};
