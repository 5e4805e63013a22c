#include "extensions/int_x.h"

#include "platform/logger.h"

#include <QHash>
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
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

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

// The pattern generator is slow to build; its answer per locale never changes.
Patterns patternsFor(const QString& localeName) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<Patterns>> cache;
    {
        QMutexLocker lock(&mutex);
        if (auto it = cache.constFind(localeName); it != cache.constEnd()) return **it;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) {
        throw std::runtime_error(std::string("No date patterns: ") + u_errorName(status));
    }
    auto p = std::make_shared<Patterns>();
    p->date = generator->getBestPattern(icu::UnicodeString(u"yMd"), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("yMd: ") + u_errorName(status));
    p->time = generator->getBestPattern(icu::UnicodeString(u"Hm"), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("Hm: ") + u_errorName(status));
    QMutexLocker lock(&mutex);
    cache.insert(localeName, p);
    return *p;
}

QString format(const icu::UnicodeString& pattern, const icu::Locale& locale,
               const icu::TimeZone& zone, UDate when) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Formatter: ") + u_errorName(status));
    formatter.setTimeZone(zone);
    icu::UnicodeString out;
    formatter.format(when, out);
    return fromIcu(out);
}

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
    if (!ms || std::llabs(*ms) >= 1'000'000'000'000'000LL) return QString();
    QString text;
    try {
        const QString name = effectiveLocale(localeName);
        const icu::Locale locale(name.toLatin1().constData());
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(timeZoneId)));
        const Patterns patterns = patternsFor(name);
        const UDate when = static_cast<UDate>(*ms);
        text = format(patterns.date, locale, *zone, when);
        text += u", "_s + format(patterns.time, locale, *zone, when);
        return text;
    } catch (const std::exception& e) {
        Logger::e(e, u"IntX"_s);
        return text + u", "_s;
    }
}
