/*
 * Checks a case-insensitive natural text comparison, the sorting of podcasts by year or date, and
 * the debug text and numeric values of a page type. The comparison is tried on a table of chosen
 * pairs, then on random strings for the laws a sort depends on, then against NaturalOrder, which
 * must give the same order. The sort tests build podcasts with episode(), sort a list in place and
 * read the order back. The random inputs use fixed seeds, so a failing run can be repeated.
 */
#include "common/data/audio_page_type.h"
#include "common/util/natural_order.h"
#include "common/view/tiles/compare_case_insensitive.h"
#include "common/view/tiles/sort_list_by_audio_filter.h"

#include <QRandomGenerator>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not on its
// size.
int sgn(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

TEST(CompareCaseInsensitiveTest, NaturalOrderIgnoringCase) {
    struct Case {
        QString a, b;
        int expected;
    };
    // Digit runs count as numbers: x9 comes before x10 because 9 < 10, although the character 9 is
    // greater than 1. Lower-casing comes before the comparison: as raw units Z (0x5A) would
    // precede a (0x61), but z follows a. In the last plain-character pairs - (0x2D) follows the
    // space (0x20), and 1 (0x31) precedes the colon (0x3A).
    const Case cases[] = {
        {u"Track 2"_s, u"track 10"_s, -1},
        {u"ABC"_s, u"abc"_s, 0},
        {u"abc"_s, u"abd"_s, -1},
        {u"a"_s, u"a1"_s, -1},  // a prefix comes first
        {u""_s, u"a"_s, -1},
        {u""_s, u""_s, 0},
        {u"x9"_s, u"x10"_s, -1},
        {u"x010"_s, u"x10"_s, 0},  // by value
        {u"x10y"_s, u"x10z"_s, -1},
        {u"10"_s, u"9a"_s, 1},
        // Runs longer than any integer type: compared digit by digit, no overflow.
        {u"disc 123456789012345678901234567890"_s, u"disc 123456789012345678901234567891"_s, -1},
        {u"disc 99999999999999999999999999999"_s, u"disc 100000000000000000000000000000"_s, -1},
        {u"18446744073709551616"_s, u"18446744073709551615"_s, 1},
        {u"Zebra"_s, u"apple"_s, 1},  // lower-cased first
        {u"a-b"_s, u"a b"_s, 1},      // other characters by UTF-16 unit
        {u"a1"_s, u"a:"_s, -1},
        {u"Ärger"_s, u"ärger"_s, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sgn(compareCaseInsensitive(c.a, c.b)), c.expected)
            << c.a.toStdString() << " vs " << c.b.toStdString();
        // Swapping the arguments must flip the sign, and an equal pair must stay at 0.
        EXPECT_EQ(sgn(compareCaseInsensitive(c.b, c.a)), -c.expected)
            << c.b.toStdString() << " vs " << c.a.toStdString();
    }
}

TEST(CompareCaseInsensitiveTest, IsAStrictWeakOrderOverMixedTexts) {
    QRandomGenerator random(11);
    const QString alphabet = u"aB0123456789 :-z"_s;
    QStringList texts;
    for (int i = 0; i < 150; ++i) {
        QString t;
        // The upper bound is exclusive, so lengths run from 0 to 6. Short texts over a small
        // alphabet make ties and shared prefixes likely, which is where an ordering tends to
        // break.
        const int len = random.bounded(0, 7);
        for (int k = 0; k < len; ++k) t += alphabet[random.bounded(int(alphabet.size()))];
        texts << t;
    }
    for (const QString& a : texts) {
        EXPECT_EQ(compareCaseInsensitive(a, a), 0);
        for (const QString& b : texts) {
            const int ab = sgn(compareCaseInsensitive(a, b));
            ASSERT_EQ(ab, -sgn(compareCaseInsensitive(b, a)));
            // Nothing is lost by skipping this pair: the loops also visit it the other way round,
            // where the result is negative.
            if (ab > 0) continue;
            for (const QString& c : texts) {
                const int bc = sgn(compareCaseInsensitive(b, c));
                if (bc > 0) continue;
                // a <= b <= c implies a <= c, strictly when either step is strict.
                const int ac = sgn(compareCaseInsensitive(a, c));
                ASSERT_LE(ac, 0) << a.toStdString() << "|" << b.toStdString() << "|"
                                 << c.toStdString();
                // When both steps are ties, the check above together with its mirror image,
                // reached from c back to a, forces a tie here too.
                if (ab < 0 || bc < 0) {
                    ASSERT_LT(ac, 0);
                }
            }
        }
    }
}

TEST(CompareCaseInsensitiveTest, AgreesWithTheLibrarySortKeys) {
    // The library sorts names by keys; both must give one order.
    QRandomGenerator random(3);
    // Zero appears twice among the eleven characters, which makes leading zeros, and so runs such
    // as 01 and 1 that are equal by value, more frequent.
    const QString alphabet = u"aA0019 .-zZ"_s;
    for (int n = 0; n < 3000; ++n) {
        QString a, b;
        for (int k = random.bounded(0, 8); k > 0; --k)
            a += alphabet[random.bounded(int(alphabet.size()))];
        for (int k = random.bounded(0, 8); k > 0; --k)
            b += alphabet[random.bounded(int(alphabet.size()))];
        ASSERT_EQ(sgn(compareCaseInsensitive(a, b)),
                  sgn(NaturalOrder::compareCaseInsensitive(a, b)))
            << a.toStdString() << " | " << b.toStdString();
    }
}

// Builds a podcast whose url doubles as its label in the expected lists. Leaving out both year and
// date gives an undated entry.
Audio episode(QString url, std::optional<qint64> year, std::optional<qint64> date = {}) {
    AudioData d;
    d.audioType = AudioType::podcast;
    d.url = url;
    d.year = year;
    d.publicationDate = date;
    return Audio(d);
}

QStringList urls(const QList<Audio>& audios) {
    QStringList out;
    // The url is dereferenced unchecked, which holds because episode() sets one on each entry.
    for (const Audio& a : audios) out << *a.url();
    return out;
}

// The entry d has no year, so its date 2020 is its key and puts it between 2019 and 2021 in both
// directions. Descending is not the reverse of ascending: u1, u2 and u3 stay last and keep their
// order either way.
TEST(SortListByAudioFilterTest, SortsByYearElseDateWithUndatedLastInTheirOrder) {
    QList<Audio> list = {episode(u"u1"_s, {}),     episode(u"2021"_s, 2021),  episode(u"u2"_s, {}),
                         episode(u"2019"_s, 2019), episode(u"d"_s, {}, 2020), episode(u"u3"_s, {})};
    QList<Audio> ascending = list;
    sortListByAudioFilter(ascending, AudioSortOrder::ascending);
    EXPECT_EQ(urls(ascending),
              (QStringList{u"2019"_s, u"d"_s, u"2021"_s, u"u1"_s, u"u2"_s, u"u3"_s}));
    QList<Audio> descending = list;
    sortListByAudioFilter(descending, AudioSortOrder::descending);
    EXPECT_EQ(urls(descending),
              (QStringList{u"2021"_s, u"d"_s, u"2019"_s, u"u1"_s, u"u2"_s, u"u3"_s}));
}

TEST(SortListByAudioFilterTest, ALargeMixedListSortsSoundly) {
    // Many undated entries among dated ones used to make the comparison intransitive.
    QRandomGenerator random(5);
    QList<Audio> list;
    for (int i = 0; i < 5000; ++i) {
        // Kind 0 gets a year, kind 1 a date and kind 2 neither. At most one of the two draws below
        // runs for an entry, so the order in which the arguments are evaluated cannot change the
        // random sequence.
        const int kind = random.bounded(3);
        list << episode(
            QString::number(i),
            kind == 0 ? std::optional<qint64>(random.bounded(1990, 2030)) : std::nullopt,
            kind == 1 ? std::optional<qint64>(random.bounded(1000000)) : std::nullopt);
    }
    sortListByAudioFilter(list, AudioSortOrder::ascending);
    bool undatedSeen = false;
    std::optional<qint64> last;
    // The urls are the original positions, so undated entries that kept their order show rising
    // numbers. Starting at -1 lets position 0 pass.
    int previousUndated = -1;
    for (const Audio& a : list) {
        const auto key = a.year() ? a.year() : a.publicationDate();
        if (!key) {
            undatedSeen = true;
            EXPECT_GT(a.url()->toInt(), previousUndated);
            previousUndated = a.url()->toInt();
            continue;
        }
        // A dated entry after an undated one means that the undated ones are not all at the end.
        ASSERT_FALSE(undatedSeen);
        if (last) {
            ASSERT_LE(*last, *key);
        }
        last = key;
    }
    // The walk above would not notice dropped entries, so the count is checked as well.
    EXPECT_EQ(list.size(), 5000);
}

TEST(AudioPageTypeTest, TextFormAndOrder) {
    EXPECT_EQ(toDebugText(AudioPageType::radio), u"AudioPageType.radio"_s);
    EXPECT_EQ(int(AudioPageType::allTitlesView), 0);
    EXPECT_EQ(int(AudioPageType::none), 7);
}

}  // namespace
