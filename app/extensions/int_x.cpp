/*
 * Formats a millisecond timestamp with ICU as a date, a comma and a time. The public call rejects
 * absent and very large values, then asks one process-wide cache for the formatter pair of the
 * locale and time zone. On a miss the cache derives both patterns from the locale and builds the
 * pair; ICU failures on that path become exceptions, which the public call catches and logs.
 */
#include "extensions/int_x.h"

#include "platform/logger.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Both libraries store UTF-16, so the units are copied as they are; the length is passed because
// the ICU buffer need not end in a zero.
QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()),
                              static_cast<int32_t>(s.size()));
}

struct Patterns {
    icu::UnicodeString date;
    icu::UnicodeString time;
};

// The locale's numeric date and 24-hour time patterns. The generator is slow to build: this
// runs once per formatter pair below.
Patterns patternsFor(const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) {
        throw std::runtime_error(std::string("No date patterns: ") + u_errorName(status));
    }
    Patterns p;
    // The skeleton only names the fields wanted; the locale decides their order, padding and
    // separators.
    p.date = generator->getBestPattern(icu::UnicodeString(u"yMd"), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("yMd: ") + u_errorName(status));
    // "H" asks for hours 0 to 23, even where the locale prefers a 12-hour clock.
    p.time = generator->getBestPattern(icu::UnicodeString(u"Hm"), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("Hm: ") + u_errorName(status));
    return p;
}

// Formatting one date takes microseconds, building its formatter a millisecond or more: a list
// formats a date per row, so the two formatters of a locale and zone are built once.
class DateTimeFormatters {
public:
    QString format(const QString& localeName, const QString& timeZoneId, UDate when) {
        // Held until the text is finished, not just for the map lookup: a SimpleDateFormat changes
        // its own calendar while formatting and must not be used by two threads at once.
        QMutexLocker lock(&mutex_);
        const QString key = localeName + u'|' + timeZoneId;
        auto it = pairs_.find(key);
        // If make throws, nothing has been inserted, so the next call for this key tries again.
        if (it == pairs_.end()) it = pairs_.emplace(key, make(localeName, timeZoneId)).first;
        icu::UnicodeString out;
        // ICU appends to the string, which is how date, comma and time end up in one text.
        it->second.date->format(when, out);
        out += icu::UnicodeString(u", ");
        it->second.time->format(when, out);
        return fromIcu(out);
    }

private:
    struct Pair {
        std::unique_ptr<icu::SimpleDateFormat> date, time;
    };

    static std::unique_ptr<icu::SimpleDateFormat> formatter(const icu::UnicodeString& pattern,
                                                            const icu::Locale& locale,
                                                            const icu::TimeZone& zone) {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("Formatter: ") + u_errorName(status));
        // The formatter takes its own copy of the zone, so one zone can serve both formatters and
        // be freed when make returns.
        formatter->setTimeZone(zone);
        return formatter;
    }

    static Pair make(const QString& localeName, const QString& timeZoneId) {
        const icu::Locale locale(localeName.toLatin1().constData());
        // ICU answers an unknown ID with a zone that behaves as GMT, not with null, so the result
        // can be dereferenced.
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(timeZoneId)));
        const Patterns patterns = patternsFor(localeName);
        return Pair{formatter(patterns.date, locale, *zone),
                    formatter(patterns.time, locale, *zone)};
    }

    QMutex mutex_;
    // Keyed by locale and zone, as in "de_DE|Europe/Berlin"; entries stay until the program ends.
    std::map<QString, Pair> pairs_;
};

QString effectiveLocale(const QString& name) {
    if (name.isEmpty() || name == u"und" || name == u"C" || name == u"POSIX") return u"en_US"_s;
    return name;
}

}  // namespace

QString IntX::unixTimeToDateString(std::optional<qint64> ms) {
    return unixTimeToDateString(ms, QLocale::system().name(),
                                QString::fromLatin1(QTimeZone::systemTimeZoneId()));
}

QString IntX::unixTimeToDateString(std::optional<qint64> ms, const QString& localeName,
                                   const QString& timeZoneId) {
    // The bound is about 31,700 years either side of 1970 and lies below 2^53, so the conversion
    // to UDate, a double, is exact.
    if (!ms || std::llabs(*ms) >= 1'000'000'000'000'000LL) return QString();
    static DateTimeFormatters formatters;
    try {
        return formatters.format(effectiveLocale(localeName), timeZoneId, static_cast<UDate>(*ms));
    } catch (const std::exception& e) {
        Logger::e(e, u"IntX"_s);
        return u", "_s;
    }
}
