#include "player/service/duration_until_next_time_of_day.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(DurationUntilNextTimeOfDayTest, CountsOnTheCalendarAcrossClockChanges) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case {
        QDateTime now;
        QTime at;
        Duration expected;
    };
    const Case cases[] = {
        // Later the same day.
        {QDateTime(QDate(2026, 3, 10), QTime(10, 0), berlin), QTime(20, 30), 10h + 30min},
        // Already passed: tomorrow.
        {QDateTime(QDate(2026, 3, 10), QTime(10, 0), berlin), QTime(8, 0), 22h},
        // The present minute lies a day ahead; seconds of the present count.
        {QDateTime(QDate(2026, 3, 10), QTime(10, 0, 30), berlin), QTime(10, 0, 45), 24h - 30s},
        // Clocks go forward in the night: 23:00 to 08:00 is 8 hours, not 9.
        {QDateTime(QDate(2026, 3, 28), QTime(23, 0), berlin), QTime(8, 0), 8h},
        // Clocks go back in the night: 23:00 to 08:00 is 10 hours, not 9.
        {QDateTime(QDate(2026, 10, 24), QTime(23, 0), berlin), QTime(8, 0), 10h},
        // The same after the change, seen from the morning before.
        {QDateTime(QDate(2026, 3, 28), QTime(9, 0), berlin), QTime(8, 0), 22h},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.now.toString(Qt::ISODate).toStdString() + " -> " +
                     test.at.toString().toStdString());
        EXPECT_EQ(durationUntilNextTimeOfDay(test.now, test.at), test.expected);
    }
}

}  // namespace
