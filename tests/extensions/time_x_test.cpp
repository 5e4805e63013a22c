/*
 * Checks the text that durations, dates, Unix times and doubles are turned into. The tests feed
 * fixed values to static formatting functions and compare the complete string, mostly by walking a
 * local table of rows, and they share no state. The Unix time table names locale and zone in each
 * row, so those results do not hang on the machine; the single call without them does depend on
 * process-wide defaults.
 */
#include "extensions/date_time_x.h"
#include "extensions/double_x.h"
#include "extensions/duration_x.h"
#include "extensions/int_x.h"
#include "platform/logger.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(DurationX, FormattedTime) {
    struct Row {
        std::chrono::microseconds d;
        QString text;
    };
    // Fractions of a second are cut, not rounded: 59900ms stays 00:59, and one microsecond short
    // of an hour stays 59:59. The hour field appears from 3600s on and may grow past two digits.
    for (const Row& r : {Row{65s, u"01:05"_s}, Row{3725s, u"01:02:05"_s}, Row{100h, u"100:00:00"_s},
                         Row{0s, u"00:00"_s}, Row{59900ms, u"00:59"_s}, Row{3600s, u"01:00:00"_s},
                         Row{3599999999us, u"59:59"_s}}) {
        EXPECT_EQ(DurationX::formattedTime(r.d), r.text);
    }
}

TEST(DateTimeX, PodcastTimeStampUsesTheValuesOwnZone) {
    EXPECT_EQ(
        DateTimeX::toPodcastTimeStamp(QDateTime(QDate(2024, 5, 7), QTime(9, 3), QTimeZone::utc())),
        u"2024_5_7_9_3"_s);
    // Berlin is one hour ahead of UTC in December, so a conversion to UTC would give 22_59 instead
    // of 23_59.
    const QDateTime berlin(QDate(2024, 12, 31), QTime(23, 59), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(DateTimeX::toPodcastTimeStamp(berlin), u"2024_12_31_23_59"_s);
}

TEST(IntX, UnixTimeToDateStringUsesTheLocalesNumericPatterns) {
    struct Row {
        std::optional<qint64> ms;
        QString locale;
        QString zone;
        QString text;
    };
    // 1700000000000 ms is 22:13 UTC, which the Berlin row shows as 23:13. A value of 10^15 ms of
    // either sign gives empty text, as a missing value does, while one millisecond less than the
    // positive one is still formatted.
    for (const Row& r : {Row{0, u"en_US"_s, u"UTC"_s, u"1/1/1970, 00:00"_s},
                         Row{0, u"de_DE"_s, u"UTC"_s, u"1.1.1970, 00:00"_s},
                         Row{0, u"ja_JP"_s, u"UTC"_s, u"1970/1/1, 0:00"_s},
                         Row{0, u"C"_s, u"UTC"_s, u"1/1/1970, 00:00"_s},
                         Row{0, u"und"_s, u"UTC"_s, u"1/1/1970, 00:00"_s},
                         Row{1700000000000, u"en_US"_s, u"Europe/Berlin"_s, u"11/14/2023, 23:13"_s},
                         Row{-86400000, u"en_US"_s, u"UTC"_s, u"12/31/1969, 00:00"_s},
                         Row{999999999999999, u"en_US"_s, u"UTC"_s, u"9/27/33658, 01:46"_s},
                         Row{1000000000000000, u"en_US"_s, u"UTC"_s, u""_s},
                         Row{-1000000000000000, u"en_US"_s, u"UTC"_s, u""_s},
                         Row{std::nullopt, u"en_US"_s, u"UTC"_s, u""_s}}) {
        EXPECT_EQ(IntX::unixTimeToDateString(r.ms, r.locale, r.zone), r.text)
            << r.locale.toStdString() << " " << r.zone.toStdString();
    }
    // The process runs under TZ=UTC and en_US (the test main pins both).
    EXPECT_EQ(IntX::unixTimeToDateString(0), u"1/1/1970, 00:00"_s);
}

TEST(DoubleX, ShortestDecimalWithAPoint) {
    struct Row {
        double value;
        const char* text;
    };
    // Whole values keep a trailing .0. 1e-6 is written out in full while 1.5e-7 takes an exponent;
    // at the large end 1.2e20 is written out and 1e21 is not.
    for (const Row& r : {Row{3600000.0, "3600000.0"}, Row{250.5, "250.5"}, Row{0.1, "0.1"},
                         Row{36000000.0, "36000000.0"}, Row{-2.0, "-2.0"}, Row{0.0, "0.0"},
                         Row{1e-6, "0.000001"}, Row{1.5e-7, "1.5e-7"}, Row{1e21, "1e+21"},
                         Row{123456789012345680000.0, "123456789012345680000.0"}}) {
        EXPECT_EQ(DoubleX::toDecimalText(r.value), QString::fromLatin1(r.text));
    }
}

}  // namespace
