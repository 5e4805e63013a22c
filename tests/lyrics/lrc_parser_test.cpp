#include "lyrics/data/lrc_parser.h"
#include "lyrics/service/local_lyrics_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LrcValidityCase {
    const char* name;
    QString text;
    bool valid;
};

QString lrcTexts(const QList<LrcLine>& lines) {
    QStringList out;
    for (const LrcLine& l : lines) out.append(QString::number(l.timestampMs) + u"|"_s + l.text);
    return out.join(u';');
}

}  // namespace

TEST(LrcParserTest, ValidityTable) {
    const QList<LrcValidityCase> cases = {
        {"id tags and two lines", u"[ar:Someone]\n[ti:Song]\n[00:01.00]One\n[00:02.50]Two"_s, true},
        {"two lines only", u"[00:01.00]One\n[00:02.00]Two"_s, true},
        {"one timed line", u"[ar:Someone]\n[00:01.00]One"_s, false},
        {"blank lines between", u"\n[00:01.00]One\n\n[00:02.00]Two\n\n"_s, true},
        {"CRLF and a byte-order mark", u"\uFEFF[la:en]\r\n[00:01.00]One\r\n[00:02.00]Two\r\n"_s, true},
        {"out of time order", u"[00:09.00]Late\n[00:01.00]Early"_s, true},
        {"seconds beyond 59", u"[00:75.00]One\n[01:00.00]Two"_s, true},
        {"text after the lines", u"[00:01.00]One\n[00:02.00]Two\nplain words"_s, false},
        {"unknown tag before", u"[xx:yy]\n[00:01.00]One\n[00:02.00]Two"_s, false},
        {"id tag after a line", u"[00:01.00]One\n[ar:Someone]\n[00:02.00]Two"_s, false},
        {"negative tag", u"[-1:00.00]One\n[-2:00.00]Two"_s, false},
        {"over-long tag", u"[99999999999999999999:00.00]One\n[00:02.00]Two"_s, false},
        {"malformed tag", u"[0a:01.00]One\n[00:02:00]Two"_s, false},
        {"empty text", QString(), false},
        {"plain lyrics", u"Hello\nWorld"_s, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LrcParser::isValid(c.text), c.valid) << c.name;
}

TEST(LrcParserTest, ParseKeepsTimedLinesInTheirOrderAndTrimsTheText) {
    const QString text =
        u"\uFEFF[ar:X]\r\n[00:09.10]  Late  \r\n[00:01.05]Early\r\nnot a line\r\n"
        u"[-1:00.00]neg\r\n[00:75.00]beyond\r\n[00:02.00]"_s;
    EXPECT_EQ(lrcTexts(LrcParser::parse(text)), u"9100|Late;1050|Early;75000|beyond;2000|"_s);
    EXPECT_TRUE(LrcParser::parse(QString()).isEmpty());
    // The largest tag stays far from any overflow.
    EXPECT_EQ(LrcParser::parse(u"[99:99.99]x"_s).first().timestampMs, 99 * 60000 + 99 * 1000 + 990);
}

TEST(LrcParserTest, LineTextForm) {
    EXPECT_EQ(LrcParser::lineText({62030, u"Line"_s}), u"[01:02.03]Line"_s);
    EXPECT_EQ(LrcParser::lineText({75000, u"x"_s}), u"[01:15.00]x"_s);
    // Minutes within the hour.
    EXPECT_EQ(LrcParser::lineText({3600000 + 5000, u""_s}), u"[00:05.00]"_s);
    EXPECT_EQ(LrcParser::toText({{1000, u"a"_s}, {2500, u"b"_s}}), u"[00:01.00]a\n[00:02.50]b"_s);
}

class LocalLyricsTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QString audioPath() const { return dir.filePath(u"song.flac"_s); }

    QTemporaryDir dir;
    LocalLyricsService service;
};

TEST_F(LocalLyricsTest, EmbeddedTextTable) {
    write(u"song.lrc"_s, "[00:01.00]Side\n[00:02.00]Car");
    struct Case {
        const char* name;
        QString embedded;
        std::optional<QString> lyrics;
        QString lines;
    };
    const QList<Case> cases = {
        {"embedded LRC wins over the side-car file", u"[00:03.00]A\n[00:04.00]B"_s, std::nullopt,
         u"3000|A;4000|B"_s},
        {"heading ending in Lyrics", u"Some Song Lyrics[Verse 1]\nHello"_s,
         u"\n\n[Verse 1]\nHello"_s, QString()},
        {"two occurrences of Lyrics", u"Song Lyrics middle bit Lyrics tail"_s, u" middle bit "_s,
         QString()},
        {"Read More wins over Lyrics", u"Lyrics x Read More body Read More y"_s, u"body"_s, QString()},
        {"Contributors", u"12 Contributors words"_s, u" words"_s, QString()},
        {"no separator, no bracket", u"Just words\nand more"_s, u"Just words\nand more"_s, QString()},
        {"only the first bracket", u"a [b] [c]"_s, u"a \n\n[b] [c]"_s, QString()},
    };
    for (const auto& c : cases) {
        const LyricsAndArtResult r = service.parseLocalLyrics(audioPath(), c.embedded);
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

    // One timed line is no LRC: the whole text, uncleaned.
    write(u"song.lrc"_s, "[00:01.00]Only Lyrics one");
    auto plain = service.parseLocalLyrics(audioPath(), std::nullopt);
    EXPECT_EQ(plain.lyrics, u"[00:01.00]Only Lyrics one"_s);
    EXPECT_FALSE(plain.lrc);

    write(u"song.lrc"_s, "caf\xE9 \xFF\xFE");
    EXPECT_THROW(service.parseLocalLyrics(audioPath(), std::nullopt), LyricsFileException);

    // Megabytes of lines are read whole.
    QByteArray big;
    for (int i = 0; i < 100000; ++i) big += "[00:01.00]" + QByteArray(20, 'x') + "\n";
    write(u"song.lrc"_s, big);
    EXPECT_EQ(service.parseLocalLyrics(audioPath(), std::nullopt).lrc->size(), 100000);
}
