/*
 * Checks how timed lyrics are recognised, parsed and written back, and how the local lyrics
 * service chooses between text embedded in a title and a file beside it. The parser tests are
 * tables whose results are flattened to one string by lrcTexts, so that times, texts and order are
 * compared together. The service tests write song.lrc into a temporary folder and rewrite it from
 * step to step, so the order of their steps matters. The audio file itself is never made: only its
 * path is used.
 */
#include "lyrics/data/lrc_parser.h"
#include "lyrics/service/local_lyrics_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LrcValidityCase {
    const char* name;
    QString text;
    bool valid;
};

// Gives "1000|One;2000|Two". A line without text keeps its stamp and bar, as in "2000|", while an
// empty list gives an empty string.
QString lrcTexts(const QList<LrcLine>& lines) {
    QStringList out;
    for (const LrcLine& l : lines) out.append(QString::number(l.timestampMs) + u"|"_s + l.text);
    return out.join(u';');
}

}  // namespace

TEST(LrcParserTest, ValidityTable) {
    // One readable stamp makes a text valid, whatever else is around it. The false rows have none:
    // a negative minute, too many minute digits, a single seconds digit or a semicolon before the
    // fraction does not count as a stamp.
    const QList<LrcValidityCase> cases = {
        {"id tags and two lines", u"[ar:Someone]\n[ti:Song]\n[00:01.00]One\n[00:02.50]Two"_s, true},
        {"two lines only", u"[00:01.00]One\n[00:02.00]Two"_s, true},
        {"one timed line", u"[ar:Someone]\n[00:01.00]One"_s, true},
        {"colon before the hundredths", u"[00:01:00]One\n[00:02:50]Two"_s, true},
        {"more broken stamps than lines",
         u"[00:01.00]One\n[0a:02.00]x\n[00:0x.00]y\n[00:03:0]z\nplain"_s, true},
        {"id tags only", u"[ar:Someone]\n[ti:Song]"_s, false},
        {"blank lines between", u"\n[00:01.00]One\n\n[00:02.00]Two\n\n"_s, true},
        {"CRLF and a byte-order mark", u"\uFEFF[la:en]\r\n[00:01.00]One\r\n[00:02.00]Two\r\n"_s,
         true},
        {"out of time order", u"[00:09.00]Late\n[00:01.00]Early"_s, true},
        {"seconds beyond 59", u"[00:75.00]One\n[01:00.00]Two"_s, true},
        {"a stray line after the lines", u"[00:01.00]One\n[00:02.00]Two\nplain words"_s, true},
        {"mostly plain words", u"[00:01.00]One\n[00:02.00]Two\nthree\nfour\nfive"_s, true},
        {"unknown tag before", u"[xx:yy]\n[00:01.00]One\n[00:02.00]Two"_s, true},
        {"id tag after a line", u"[00:01.00]One\n[ar:Someone]\n[00:02.00]Two"_s, true},
        {"empty and unknown tags in any case", u"[id:]\n[TOOL:x]\n[By:]\n[00:01]One\n[00:02]Two"_s,
         true},
        {"one line, two tags", u"[00:01.00][00:05.00]Chorus"_s, true},
        {"negative tag", u"[-1:00.00]One\n[-2:00.00]Two"_s, false},
        {"over-long tag", u"[99999999999999999999:00.00]One\n[0000:02.00]Two"_s, false},
        {"malformed tags", u"[0a:01.00]One\n[00:2.00]Two\n[00:02;00]Three"_s, false},
        {"empty text", QString(), false},
        {"plain lyrics", u"Hello\nWorld"_s, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LrcParser::isValid(c.text), c.valid) << c.name;
}

TEST(LrcParserTest, ParseKeepsTimedLinesInTheirOrderAndTrimsTheText) {
    // With one stamp to a line the order of the text is kept, so 9100 stays before 1050. Seconds
    // beyond 59 are simply added up, the negative stamp drops its line, and a stamp with nothing
    // after it gives an empty line.
    const QString text =
        u"\uFEFF[ar:X]\r\n[00:09.10]  Late  \r\n[00:01.05]Early\r\nnot a line\r\n"
        u"[-1:00.00]neg\r\n[00:75.00]beyond\r\n[00:02.00]"_s;
    EXPECT_EQ(lrcTexts(LrcParser::parse(text)), u"9100|Late;1050|Early;75000|beyond;2000|"_s);
    EXPECT_TRUE(LrcParser::parse(QString()).isEmpty());
    // The largest tag stays far from any overflow.
    EXPECT_EQ(LrcParser::parse(u"[99:99.99]x"_s).first().timestampMs, 99 * 60000 + 99 * 1000 + 990);
}

TEST(LrcParserTest, LineTextForm) {
    // 62030 ms is 1 min 2 s and 3 hundredths. 75000 ms is carried over to 01:15, although parsing
    // accepts 75 seconds as well.
    EXPECT_EQ(LrcParser::lineText({62030, u"Line"_s}), u"[01:02.03]Line"_s);
    EXPECT_EQ(LrcParser::lineText({75000, u"x"_s}), u"[01:15.00]x"_s);
    // Minutes within the hour.
    EXPECT_EQ(LrcParser::lineText({3600000 + 5000, u""_s}), u"[00:05.00]"_s);
    EXPECT_EQ(LrcParser::toText({{1000, u"a"_s}, {2500, u"b"_s}}), u"[00:01.00]a\n[00:02.50]b"_s);
}

TEST(LrcParserTest, AsPeopleWriteIt) {
    // The fraction is read by its number of digits: .5 is 500 ms and .250 is 250. An offset of
    // +500 turns 5000 into 4500 and stops 200 at 0. After a second colon, two digits are
    // hundredths, so 00:01:50 is 1500, unless a fraction follows: then 00:04:05.00 is 4 min 5 s,
    // or 245000. The single digit in 00:05:6 fits neither form, and its line is dropped.
    const struct {
        const char* name;
        QString text;
        QString lines;
    } cases[] = {
        {"[mm:ss] and [mm:ss.xxx]", u"[00:01]a\n[00:02.5]b\n[00:03.250]c\n[100:00.00]d"_s,
         u"1000|a;2500|b;3250|c;6000000|d"_s},
        {"several tags on a line, put in time order",
         u"[00:03.00][00:09.00]Chorus\n[00:06.00]Verse\n[00:01.00] [00:12.00] Intro"_s,
         u"1000|Intro;3000|Chorus;6000|Verse;9000|Chorus;12000|Intro"_s},
        {"offset after the lines, shown sooner, never before 0",
         u"[00:00.20]a\n[00:05.00]b\n[offset:+500]"_s, u"0|a;4500|b"_s},
        {"negative offset shows later", u"[OFFSET: -250]\n[00:01.00]a"_s, u"1250|a"_s},
        {"offset that is no number", u"[offset:soon]\n[00:01.00]a"_s, u"1000|a"_s},
        {"word stamps removed",
         u"[00:02.00]<00:02.00>Low <00:02.40>water\n[00:06.00] <00:06.00>Nets  <00:06.5>hung <b>"_s,
         u"2000|Low water;6000|Nets hung <b>"_s},
        {"broken lines dropped", u"[00:01.00]a\n[00:0x.00]b\n[Chorus]\n[00:03.00]c"_s,
         u"1000|a;3000|c"_s},
        {"colon or comma before the fraction, hours",
         u"[00:01:50]a\n[00:02,25]b\n[1:00:03.5]c\n[00:04:05.00]d\n[00:05:6]e"_s,
         u"1500|a;2250|b;3603500|c;245000|d"_s},
        {"word stamps with a colon", u"[00:02:00]<00:02:00>Low <00:02:40>water"_s,
         u"2000|Low water"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(lrcTexts(LrcParser::parse(c.text)), c.lines) << c.name;
}

// Files in the shapes found next to music; each was plain text or out of sync before.
TEST(LrcParserTest, FilesFromOtherProgramsTable) {
    const struct {
        const char* file;
        QString lines;
    } cases[] = {
        {"site_download.lrc",
         u"1000|The tide comes in;7500|The lights go on;14750|The harbour sleeps;"
         u"21500|Row, row, the water's low;29250|And the gulls go home;"
         u"35500|Row, row, the evening's slow;42500|Row, row, the water's low;"
         u"56500|Row, row, the evening's slow"_s},
        {"word_timed.lrc", u"2000|Low water under the pier;6000|Nets hung out to dry"_s},
        {"broken_lines.lrc",
         u"1000|First line;5000|Second line;9000|Third line;13000|Fourth line"_s},
    };
    for (const auto& c : cases) {
        // The fixtures are found from this source file's own path, so they must still lie beside
        // it on the machine that runs the test.
        QFile file(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(u"fixtures"_s) + u'/' +
                   QString::fromLatin1(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(LrcParser::isValid(text)) << c.file;
        EXPECT_EQ(lrcTexts(LrcParser::parse(text)), c.lines) << c.file;
    }
}

class LocalLyricsTest : public ::testing::Test {
protected:
    // Opening for writing empties the file first, so a second call replaces the text of the first.
    // The file is closed on return, before the service reads it.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QString audioPath() const { return dir.filePath(u"song.flac"_s); }

    // Each test gets its own folder, which is deleted with the fixture, so no lyrics file is left
    // over for the next test.
    QTemporaryDir dir;
    LocalLyricsService service;
};

TEST_F(LocalLyricsTest, EmbeddedTextTable) {
    // The file is there for every row, so its two lines would show up in the result if embedded
    // text, even plain text, did not win.
    write(u"song.lrc"_s, "[00:01.00]Side\n[00:02.00]Car");
    struct Case {
        const char* name;
        QString embedded;
        std::optional<QString> lyrics;
        QString lines;
    };
    // Cleaning keeps what follows a single "Lyrics" or lies between two of them, and sets two line
    // breaks before the first bracket only. "Read More" is looked at first, so the row with both
    // words gives "body", without the spaces that " middle bit " keeps.
    const QList<Case> cases = {
        {"embedded LRC wins over the side-car file", u"[00:03.00]A\n[00:04.00]B"_s, std::nullopt,
         u"3000|A;4000|B"_s},
        {"heading ending in Lyrics", u"Some Song Lyrics[Verse 1]\nHello"_s,
         u"\n\n[Verse 1]\nHello"_s, QString()},
        {"two occurrences of Lyrics", u"Song Lyrics middle bit Lyrics tail"_s, u" middle bit "_s,
         QString()},
        {"Read More wins over Lyrics", u"Lyrics x Read More body Read More y"_s, u"body"_s,
         QString()},
        {"Contributors", u"12 Contributors words"_s, u" words"_s, QString()},
        {"no separator, no bracket", u"Just words\nand more"_s, u"Just words\nand more"_s,
         QString()},
        {"only the first bracket", u"a [b] [c]"_s, u"a \n\n[b] [c]"_s, QString()},
    };
    for (const auto& c : cases) {
        const LyricsAndArtResult r = service.parseLocalLyrics(audioPath(), c.embedded);
        // The expected nullopt in the first row shows that timed text is given only as lines and
        // not as plain lyrics too.
        EXPECT_EQ(r.lyrics, c.lyrics) << c.name;
        EXPECT_EQ(r.lrc ? lrcTexts(*r.lrc) : QString(), c.lines) << c.name;
    }
}

TEST_F(LocalLyricsTest, SideCarFile) {
    EXPECT_EQ(LocalLyricsService::sideCarPath(u"/music/a/song.flac"_s), u"/music/a/song.lrc"_s);
    // Missing: empty.
    auto none = service.parseLocalLyrics(audioPath(), std::nullopt);
    EXPECT_FALSE(none.lyrics);
    EXPECT_FALSE(none.lrc);
    // No path and no text (a station): empty.
    auto station = service.parseLocalLyrics(std::nullopt, std::nullopt);
    EXPECT_FALSE(station.lyrics || station.lrc);

    write(u"song.lrc"_s, "\xEF\xBB\xBF[ar:X]\r\n[00:01.00]One\r\n[00:02.00]Two\r\n");
    auto synced = service.parseLocalLyrics(audioPath(), std::nullopt);
    EXPECT_EQ(lrcTexts(*synced.lrc), u"1000|One;2000|Two"_s);
    EXPECT_FALSE(synced.lyrics);

    // One timed line is synced too, in every stamp form.
    write(u"song.lrc"_s, "[00:01:00]Only Lyrics one");
    auto one = service.parseLocalLyrics(audioPath(), std::nullopt);
    EXPECT_EQ(lrcTexts(*one.lrc), u"1000|Only Lyrics one"_s);
    EXPECT_FALSE(one.lyrics);

    // No stamp at all: the whole text, uncleaned.
    write(u"song.lrc"_s, "[Chorus]\nOnly Lyrics one");
    auto plain = service.parseLocalLyrics(audioPath(), std::nullopt);
    EXPECT_EQ(plain.lyrics, u"[Chorus]\nOnly Lyrics one"_s);
    EXPECT_FALSE(plain.lrc);

    // None of these bytes forms valid UTF-8: E9 needs two more bytes after it, and FF and FE do
    // not occur at all. The service throws instead of returning a damaged text.
    write(u"song.lrc"_s, "caf\xE9 \xFF\xFE");
    EXPECT_THROW(service.parseLocalLyrics(audioPath(), std::nullopt), LyricsFileException);

    // Megabytes of lines are read whole.
    QByteArray big;
    // Each line has 31 bytes, about 3 MB in all. The stamps are all the same, so the count also
    // shows that lines with equal times are not merged.
    for (int i = 0; i < 100000; ++i) big += "[00:01.00]" + QByteArray(20, 'x') + "\n";
    write(u"song.lrc"_s, big);
    EXPECT_EQ(service.parseLocalLyrics(audioPath(), std::nullopt).lrc->size(), 100000);
}
