/*
 * Pins down how Audio objects are made from station records, podcast episodes with their feeds,
 * and files without readable tags, and how two texts are derived: a podcast's download file name
 * and a genre's display name. The expected values are written out in full, because the file names
 * are stored and a changed rule would no longer match earlier downloads. Absent and empty are kept
 * apart throughout: an unset field is nullopt, a blank one is an empty string.
 */
#include "common/data/audio.h"
#include "common/data/podcast_download_file.h"
#include "common/data/podcast_episode_record.h"
#include "common/data/podcast_feed_record.h"
#include "common/data/radio_station_record.h"
#include "common/data/tag_genre.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(AudioFromStation, MapsTheDirectoryRecord) {
    RadioStationRecord s;
    s.stationuuid = u"uuid-1"_s;
    s.name = u"  Radio X \n"_s;
    s.urlResolved = u"http://stream.test/x"_s;
    s.homepage = u"http://x.test"_s;
    s.favicon = u"http://x.test/icon.png"_s;
    s.tags = u"rock,pop"_s;
    s.language = u"english"_s;
    s.codec = u"MP3"_s;
    s.bitrate = 128;
    s.clickcount = 99;
    const Audio a = Audio::fromStation(s);
    // Compares the whole text, so the order of the keys counts as well as their values. The name
    // loses its outer spaces and line break but keeps the space inside.
    EXPECT_EQ(a.toJson(),
              QByteArray(R"({"url":"http://stream.test/x","audioType":"radio",)"
                         R"("imageUrl":"http://x.test/icon.png","website":"http://x.test",)"
                         R"("title":"Radio X","uuid":"uuid-1","language":"english",)"
                         R"("radioTags":"rock,pop","codec":"MP3","clicks":99,"bitRate":128})"));

    RadioStationRecord bare;
    bare.stationuuid = u"u"_s;
    bare.name = u"N"_s;
    const Audio b = Audio::fromStation(bare);
    // A station without tags still has radioTags, as an empty string, while the split list from
    // tags() is absent.
    EXPECT_EQ(b.radioTags(), std::optional<QString>(u""_s));
    EXPECT_EQ(b.tags(), std::nullopt);
    EXPECT_FALSE(b.url());
}

TEST(AudioFromPodcast, MapsEpisodeAndFeed) {
    PodcastFeedRecord feed{.url = u"https://f.test/feed"_s,
                           .title = u"Show"_s,
                           .description = u"About"_s,
                           .image = u"https://f.test/art.jpg"_s,
                           .copyright = u"Some Author"_s};
    PodcastEpisodeRecord ep{
        .title = u"Ep. 1"_s,
        .description = u"<b>hi</b>"_s,
        .publicationDate = QDateTime::fromMSecsSinceEpoch(1700000000123, QTimeZone::utc()),
        .contentUrl = u"https://f.test/ep1.mp3"_s,
        .imageUrl = u"https://f.test/ep1.jpg"_s,
        .duration = 250999us,
    };
    const Audio a = Audio::fromPodcast(ep, feed);
    EXPECT_EQ(a.audioType(), AudioType::podcast);
    EXPECT_EQ(a.url(), u"https://f.test/ep1.mp3"_s);
    EXPECT_EQ(a.imageUrl(), u"https://f.test/ep1.jpg"_s);
    EXPECT_EQ(a.title(), u"Ep. 1"_s);
    EXPECT_EQ(a.durationMs(), 250.0);  // whole milliseconds, truncated
    // The feed's picture becomes the album art, while the episode's own picture stays the image.
    EXPECT_EQ(a.albumArtUrl(), u"https://f.test/art.jpg"_s);
    EXPECT_EQ(a.feedUrl(), u"https://f.test/feed"_s);
    EXPECT_EQ(a.podcastTitle(), u"Show"_s);
    EXPECT_EQ(a.copyright(), u"Some Author"_s);
    EXPECT_EQ(a.podcastDescription(), u"About"_s);
    EXPECT_EQ(a.episodeDescription(), u"<b>hi</b>"_s);
    EXPECT_EQ(a.publicationDate(), 1700000000123);
    // The twelve fields compared above are the whole map, so a field set by mistake would show up
    // here.
    EXPECT_EQ(a.toMap().size(), 12);

    // A missing duration or date stays unset and does not become 0, which would read as a real
    // value.
    const Audio bare = Audio::fromPodcast(PodcastEpisodeRecord{}, PodcastFeedRecord{});
    EXPECT_FALSE(bare.durationMs());
    EXPECT_FALSE(bare.publicationDate());
    EXPECT_EQ(bare.title(), std::optional<QString>(u""_s));
}

TEST(AudioWithoutMetadata, UsesTheFileNameAndUnknownTags) {
    const Audio a = Audio::withoutMetadata(u"/music/x/broken.song.flac"_s);
    EXPECT_EQ(a.path(), u"/music/x/broken.song.flac"_s);
    // Only the last suffix is cut: "broken.song.flac" keeps its inner dot.
    EXPECT_EQ(a.title(), u"broken.song"_s);
    for (const auto& field : {a.artist(), a.album(), a.albumArtist(), a.genre()}) {
        EXPECT_EQ(field, u"Unknown"_s);
    }
    EXPECT_EQ(a.toMap().size(), 7);
    // A leading dot does not start a suffix, otherwise the title of this file would be empty.
    EXPECT_EQ(Audio::withoutMetadata(u"/m/.hidden"_s).title(), u".hidden"_s);
}

// Passing {} leaves a field unset, so a row can single out the one part of the name it is about.
Audio episode(std::optional<QString> copyright, std::optional<QString> title,
              std::optional<double> ms, std::optional<qint64> date, std::optional<QString> url) {
    return Audio({.url = url,
                  .audioType = AudioType::podcast,
                  .title = title,
                  .durationMs = ms,
                  .copyright = copyright,
                  .publicationDate = date});
}

TEST(PodcastDownloadId, BuildsTheStoredFileName) {
    struct Row {
        Audio audio;
        QString expected;
    };
    // The extension comes from the URL's path alone, so dots in a query or fragment do not count.
    // The emoji title takes two UTF-16 units and therefore gives two underscores, which with the
    // four separators makes six.
    const std::vector<Row> rows = {
        {episode(u"Some Author"_s, u"Ep. 1: Hello!"_s, 250.5, 42, u"https://h.test/ep1.mp3?x=1"_s),
         u"Some_Author_Ep__1__Hello__250_5_42_.mp3"_s},
        {episode({}, {}, {}, {}, {}), u"____"_s},
        {episode(u"A"_s, u"B"_s, 3600000.0, 1, u"https://h.test/feed/episode"_s),
         u"A_B_3600000_0_1_"_s},
        {episode({}, {}, {}, {}, u"https://h.test/b.mp3?x=a.b"_s), u"____.mp3"_s},
        {episode({}, {}, {}, {}, u"https://h.test/b.mp3#x.sh"_s), u"____.mp3"_s},
        // Only a dot and 1 to 8 ASCII letters or digits of the decoded path make an extension.
        {episode({}, {}, {}, {}, u"https://h.test/a%2Eogg"_s), u"____.ogg"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a.mp3%00.sh"_s), u"____.sh"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a.mp3%0A"_s), u"____"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a.m%20p3"_s), u"____"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a.abcdefghi"_s), u"____"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a.ABCD1234"_s), u"____.ABCD1234"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a.mp%C3%A9"_s), u"____"_s},
        {episode({}, {}, {}, {}, u"https://h.test/a."_s), u"____"_s},
        {episode({}, u"\U0001F600"_s, {}, {}, u"https://h.test/a.m4a"_s), u"______.m4a"_s},
        {episode({}, {}, {}, {}, u"https://h.test/.hidden"_s), u"____"_s},
    };
    for (const auto& r : rows) EXPECT_EQ(r.audio.podcastDownloadId(), r.expected);
}

TEST(PodcastDownloadId, NeverNamesAPathOrAParentFolder) {
    for (const QString& url :
         {u"https://h.test/a.mp3?x=/../../etc"_s, u"https://h.test/..\\..\\x"_s,
          u"https://h.test/a.b\\c"_s, u"https://h.test/a./"_s, u"https://h.test/a.mp3\u0000x"_s,
          u"/.."_s, u".."_s}) {
        const QString id = episode(u"../.."_s, u"/etc/passwd"_s, {}, {}, url).podcastDownloadId();
        EXPECT_FALSE(id.contains(u'/')) << id.toStdString();
        EXPECT_FALSE(id.contains(u'\\')) << id.toStdString();
        EXPECT_FALSE(id.contains(QChar(0))) << id.toStdString();
        EXPECT_NE(id, u".."_s);
        EXPECT_NE(id, u"."_s);
        // "../.." becomes five underscores, the separator adds one and the slash before "etc"
        // another, which makes seven. After "passwd" come the separators of the title and of the
        // two unset parts.
        EXPECT_TRUE(id.startsWith(u"_______etc_passwd___"_s)) << id.toStdString();
    }
}

// The part file of a download adds its suffix to the id: both names fit the 255 bytes of a
// file name.
TEST(PodcastDownloadId, CapsLongNamesSoThatThePartFileFitsKeepingTheExtension) {
    // What is left for the id alone once the suffix of the part file has been added.
    const qsizetype limit = 255 - PodcastDownloadFile::partSuffix.size();
    const QString longTitle = QString(300, u'x');
    const QString id =
        episode(u"Author"_s, longTitle, 1000.0, 5, u"https://h.test/e.mp3"_s).podcastDownloadId();
    // File name limits count bytes, so the UTF-8 form is measured and not the number of
    // characters.
    EXPECT_LE(id.toUtf8().size(), limit);
    EXPECT_TRUE(id.endsWith(u".mp3"_s));
    EXPECT_TRUE(id.startsWith(u"Author_xxxx"_s));
    // Two long titles that differ only past the cut stay two files.
    const QString other =
        episode(u"Author"_s, longTitle + u"y"_s, 1000.0, 5, u"https://h.test/e.mp3"_s)
            .podcastDownloadId();
    // Both titles begin with the same 300 letters, so merely cutting them would give one name for
    // two episodes and one download would take the other's file.
    EXPECT_NE(id, other);
    EXPECT_EQ(other.toUtf8().size(), limit);
    // A name that fits exactly stays as it is; one byte more is cut.
    const QString fits = QString(limit - 4 - 4, u'x');  // "_" + title + "___" + ".mp3"
    EXPECT_EQ(episode({}, fits, {}, {}, u"https://h.test/e.mp3"_s).podcastDownloadId(),
              u"_"_s + fits + u"___.mp3"_s);
    // One letter more would be limit + 1 bytes; the shortened name uses the full limit again.
    EXPECT_EQ(episode({}, fits + u"x"_s, {}, {}, u"https://h.test/e.mp3"_s)
                  .podcastDownloadId()
                  .toUtf8()
                  .size(),
              limit);
    // Long titles outside ASCII (each character two or three bytes in UTF-8) are cut too.
    const QString wide =
        episode(u"Ünïcödé"_s, QString(200, u'\u6F22'), 1000.0, 5, u"https://h.test/e.m4a"_s)
            .podcastDownloadId();
    EXPECT_LE(wide.toUtf8().size(), limit);
    EXPECT_TRUE(wide.endsWith(u".m4a"_s));
    // An absurd extension is cut too, never the limit.
    const QString hugeExt =
        episode(u"A"_s, longTitle, {}, {}, u"https://h.test/e."_s + QString(400, u'\u00E9'))
            .podcastDownloadId();
    EXPECT_LE(hugeExt.toUtf8().size(), limit);
}

// A number in brackets at the start is looked up and wins over text behind it, so "(4)Eurodisco"
// gives "Disco". Leading zeros do not matter. Other text is put into words with a capital first
// letter and small letters after it, with its spacing unchanged.
TEST(TagGenre, MapsNumbersAndCapitalisesEveryWord) {
    struct Row {
        QStringList genres;
        std::optional<QString> expected;
    };
    // 191 still has a name and 192 has none. A number without a name gives nothing when it stands
    // alone, but with text behind it the whole text is used: "(255)Noise" becomes "(255)noise", as
    // the word begins with the bracket and the rest is lowered. Of several entries the first one
    // decides. An empty list gives nullopt, an empty entry an empty string.
    const std::vector<Row> rows = {
        {{u"(17)"_s}, u"Rock"_s},
        {{u"(01)"_s}, u"Classic Rock"_s},
        {{u"(0)"_s}, u"Blues"_s},
        {{u"(1)"_s}, u"Classic Rock"_s},
        {{u"(9)"_s}, u"Metal"_s},
        {{u"(0009)"_s}, u"Metal"_s},
        {{u"(192)"_s}, std::nullopt},
        {{u"(255)"_s}, std::nullopt},
        {{u"(99999999999999999999)"_s}, std::nullopt},
        {{u"(191)"_s}, u"Psybient"_s},
        {{u"(1)(2)"_s}, u"Classic Rock"_s},
        {{u"(4)Eurodisco"_s}, u"Disco"_s},
        {{u"(Rock)"_s}, std::nullopt},
        {{u"(-1)"_s}, std::nullopt},
        {{u"()"_s}, std::nullopt},
        {{u"(17)Rock"_s}, u"Rock"_s},
        {{u"(255)Noise"_s}, u"(255)noise"_s},
        {{u"rock and roll"_s}, u"Rock And Roll"_s},
        {{u"rock  and roll"_s}, u"Rock  And Roll"_s},
        {{u"(157)"_s}, u"Ebm"_s},
        {{u"(14)"_s}, u"Rhythm And Blues"_s},
        {{u"jazz"_s, u"(17)"_s}, u"Jazz"_s},
        {{}, std::nullopt},
        {{u""_s}, u""_s},
    };
    for (const auto& r : rows) {
        // The input is printed on failure, since the rows share one loop and the expected value
        // alone would not tell which one failed.
        EXPECT_EQ(TagGenre::fromTagTexts(r.genres), r.expected)
            << r.genres.join(u'|').toStdString();
    }
}

}  // namespace
