/*
 * Checks the Audio record by itself, without files: its JSON form, equality and identity key,
 * copyWith and a few derived values, then the audio type names and the search types that belong to
 * each type. fullRecord() and kFullJson describe the same record as an object and as bytes, and
 * the map test converts between them in both directions. expectSameFields compares records field
 * by field, because operator== answers a different question, namely whether two records stand for
 * the same item.
 */
#include "common/data/audio.h"
#include "common/data/audio_map_exception.h"
#include "common/data/podcast_episode_record.h"
#include "common/data/podcast_feed_record.h"
#include "common/data/radio_station_record.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sets all 35 fields, so a field added to AudioData should be added here, to kFullJson and to the
// expected count. Designated initializers must follow the order of declaration. The texts contain
// quotes, a line break, a backslash, a control character and a character beyond U+FFFF to exercise
// the escaping. The picture literal is split because "a" is a hex digit and would extend \x10, and
// its length is given because the first byte is zero.
Audio fullRecord() {
    return Audio(AudioData{
        .path = u"/music/a.mp3"_s,
        .url = u"https://x.test/ep.mp3"_s,
        .audioType = AudioType::podcast,
        .imageUrl = u"https://x.test/i.png"_s,
        .description = u"say \"hi\"\n\\ok"_s,
        .website = u"https://w.test/"_s,
        .title = u"T\u00EFtle \u2603 \U0001F600"_s,
        .durationMs = 3600000.0,
        .artist = u"Ar"_s,
        .album = u"Al"_s,
        .albumArtist = u"AA"_s,
        .trackNumber = 3,
        .trackTotal = 12,
        .discNumber = 1,
        .discTotal = 2,
        .year = 1999,
        .genre = u"Rock"_s,
        .pictureMimeType = u"image/png"_s,
        .pictureData = QByteArray("\x00\xFF\x10"
                                  "a",
                                  4),
        .fileSize = 12345,
        .albumArtUrl = u"https://x.test/art.jpg"_s,
        .lyrics = u"la\tla\u0001"_s,
        .uuid = u"u-1"_s,
        .language = u"german,english"_s,
        .radioTags = u"a,b"_s,
        .codec = u"MP3"_s,
        .clicks = 42,
        .bitRate = 128,
        .feedUrl = u"https://x.test/feed"_s,
        .podcastTitle = u"PT"_s,
        .copyright = u"C"_s,
        .podcastDescription = u"PD"_s,
        .episodeDescription = u"<p>ED</p>"_s,
        .publicationDate = 1700000000000,
        .albumDbId = 7,
    });
}

// The saved player state of fullRecord(), as the player has always written it.
const char kFullJson[] =
    R"({"path":"/music/a.mp3","url":"https://x.test/ep.mp3","audioType":"podcast",)"
    R"("imageUrl":"https://x.test/i.png","description":"say \"hi\"\n\\ok",)"
    R"("website":"https://w.test/","title":"T)"
    "\xC3\xAF"
    R"(tle )"
    "\xE2\x98\x83"
    " "
    "\xF0\x9F\x98\x80"
    R"(","durationMs":3600000.0,"artist":"Ar","album":"Al",)"
    R"("albumArtist":"AA","trackNumber":3,"trackTotal":12,"discNumber":1,"discTotal":2,)"
    R"("year":1999,"genre":"Rock","pictureMimeType":"image/png","pictureData":"AP8QYQ==",)"
    R"("fileSize":12345,"albumArtUrl":"https://x.test/art.jpg","lyrics":"la\tla\u0001",)"
    R"("uuid":"u-1","language":"german,english","radioTags":"a,b","codec":"MP3",)"
    R"("clicks":42,"bitRate":128,"feedUrl":"https://x.test/feed","podcastTitle":"PT",)"
    R"("copyright":"C","podcastDescription":"PD","episodeDescription":"<p>ED</p>",)"
    R"("publicationDate":1700000000000,"albumDbId":7})";

// operator== would be too weak here: two stations with one uuid are equal even if their urls
// differ.
void expectSameFields(const Audio& a, const Audio& b) {
    // toMap compares every field, in order.
    EXPECT_EQ(a.toMap(), b.toMap());
    // Duration and picture are compared once more as stored, outside their JSON form.
    EXPECT_EQ(a.data().durationMs, b.data().durationMs);
    EXPECT_EQ(a.data().pictureData, b.data().pictureData);
}

TEST(AudioMap, FullRecordWritesTheSavedStateLiteralAndReadsItBack) {
    const Audio a = fullRecord();
    // A comparison of bytes, so key order, the absence of spaces and the escaping all count. The
    // duration keeps its .0, characters outside ASCII stay plain UTF-8, and the picture bytes 00
    // FF 10 61 appear in base64 as AP8QYQ==.
    EXPECT_EQ(a.toJson(), QByteArray(kFullJson));
    EXPECT_EQ(a.toMap().size(), 35);
    const Audio back = Audio::fromJson(QByteArray(kFullJson));
    expectSameFields(back, a);
    EXPECT_EQ(back.pictureData(), QByteArray("\x00\xFF\x10"
                                             "a",
                                             4));
    EXPECT_EQ(back.title(), u"T\u00EFtle \u2603 \U0001F600"_s);
}

TEST(AudioMap, AbsentFieldsHaveNoEntry) {
    EXPECT_EQ(Audio(AudioData{.audioType = AudioType::local}).toJson(),
              QByteArray(R"({"audioType":"local"})"));
    // A map without an audio type reads as local. That value is then written out, which is why the
    // new map has one entry and not none.
    const Audio empty = Audio::fromMap(QJsonObject());
    EXPECT_EQ(empty.audioType(), AudioType::local);
    EXPECT_EQ(empty.toMap().size(), 1);
    // Absent is not empty: an empty text survives as a present field.
    const Audio blank(AudioData{.audioType = AudioType::radio, .title = u""_s});
    EXPECT_EQ(blank.toJson(), QByteArray(R"({"audioType":"radio","title":""})"));
    EXPECT_EQ(Audio::fromJson(blank.toJson()).title(), std::optional<QString>(u""_s));
}

// Whole durations keep a decimal point, so 0 is written as 0.0, while a very large one such as
// 1e21 uses an exponent. Each must read back as exactly the same double.
TEST(AudioMap, DurationIsAlwaysARealNumber) {
    struct Row {
        double ms;
        const char* json;
    };
    for (const Row& r : {Row{250.5, "250.5"}, Row{0.0, "0.0"}, Row{36000000.0, "36000000.0"},
                         Row{0.1, "0.1"}, Row{1e21, "1e+21"}}) {
        const Audio a(AudioData{.audioType = AudioType::podcast, .durationMs = r.ms});
        EXPECT_EQ(a.toJson(), QByteArray(R"({"audioType":"podcast","durationMs":)") + r.json + "}")
            << r.json;
        EXPECT_EQ(Audio::fromJson(a.toJson()).durationMs(), r.ms);
    }
}

TEST(AudioMap, ReadingCoercesNumbersAndRejectsWrongKinds) {
    auto read = [](const char* json) { return Audio::fromJson(QByteArray(json)); };
    // Fractions are cut towards zero: 3.9 gives 3, and -3.9 gives -3 where rounding down would
    // give -4.
    EXPECT_EQ(read(R"({"trackNumber":3.9})").trackNumber(), 3);
    EXPECT_EQ(read(R"({"trackNumber":-3.9})").trackNumber(), -3);
    EXPECT_EQ(read(R"({"durationMs":120000})").durationMs(), 120000.0);
    // This is 2^53 + 1, which a double cannot hold: passing through one would give
    // 9007199254740992. Large integers must therefore be read as integers.
    EXPECT_EQ(read(R"({"publicationDate":9007199254740993})").publicationDate(),
              9007199254740993LL);
    // A null entry counts as absent, and for the audio type that means local again.
    EXPECT_FALSE(read(R"({"title":null,"audioType":null})").title());
    EXPECT_EQ(read(R"({"audioType":null})").audioType(), AudioType::local);
    EXPECT_EQ(read(R"({"audioType":"radio"})").audioType(), AudioType::radio);
    // An empty text is valid base64 for zero bytes, so the picture is present but empty.
    EXPECT_EQ(read(R"({"pictureData":""})").pictureData(), std::optional<QByteArray>(QByteArray()));

    // Each of these must throw instead of leaving the field unset: unknown or wrongly capitalised
    // type names, values of the wrong JSON kind, invalid base64, a number too large for an integer
    // field, a root that is no object, and text that is no JSON.
    for (const char* bad :
         {R"({"audioType":"tv"})", R"({"audioType":"Radio"})", R"({"audioType":1})",
          R"({"title":5})", R"({"trackNumber":"3"})", R"({"durationMs":"1"})",
          R"({"pictureData":"@@"})", R"({"pictureData":7})", R"({"trackNumber":1e300})", "[1]",
          "{not json"}) {
        EXPECT_THROW(read(bad), AudioMapException) << bad;
    }
}

struct EqualityRow {
    const char* name;
    Audio a;
    Audio b;
    bool equal;
};

// Two stations are compared by uuid whatever their urls, and they match if neither has one. Local
// titles go by path, and an episode matches by url even if only one side has been downloaded. A
// record with a title alone has nothing to be recognised by, so two built separately differ.
TEST(AudioEquality, FollowsTheIdentityRuleInBothDirections) {
    const auto radio = AudioType::radio;
    const auto local = AudioType::local;
    const auto podcast = AudioType::podcast;
    const std::vector<EqualityRow> rows = {
        {"stations with one uuid and different urls",
         Audio({.url = u"http://a"_s, .audioType = radio, .uuid = u"1"_s}),
         Audio({.url = u"http://b"_s, .audioType = radio, .uuid = u"1"_s}), true},
        {"stations with different uuids and one url",
         Audio({.url = u"http://a"_s, .audioType = radio, .uuid = u"1"_s}),
         Audio({.url = u"http://a"_s, .audioType = radio, .uuid = u"2"_s}), false},
        {"stations without uuid", Audio({.audioType = radio}), Audio({.audioType = radio}), true},
        {"station and episode with one url", Audio({.url = u"http://a"_s, .audioType = radio}),
         Audio({.url = u"http://a"_s, .audioType = podcast}), true},
        {"titles with one path and different urls",
         Audio({.path = u"/m/a.mp3"_s, .url = u"http://a"_s, .audioType = local}),
         Audio({.path = u"/m/a.mp3"_s, .url = u"http://b"_s, .audioType = local}), true},
        {"titles with different paths", Audio({.path = u"/m/a.mp3"_s, .audioType = local}),
         Audio({.path = u"/m/b.mp3"_s, .audioType = local}), false},
        {"downloaded episode and its feed record",
         Audio({.path = u"/d/e.mp3"_s, .url = u"http://e"_s, .audioType = podcast}),
         Audio({.url = u"http://e"_s, .audioType = podcast}), true},
        {"title only", Audio({.audioType = local, .title = u"x"_s}),
         Audio({.audioType = local, .title = u"x"_s}), false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.a == r.b, r.equal) << r.name;
        // The reverse matters for mixed pairs, such as a station and an episode, where a rule that
        // looks at the left side's type could answer differently.
        EXPECT_EQ(r.b == r.a, r.equal) << r.name << " (reversed)";
    }
}

// The record has no path, url or uuid, so equality cannot come from its fields. A plain copy must
// carry over whatever identifies it, while copyWith gives a new identity even if it changes
// nothing.
TEST(AudioEquality, ACopyIsTheSameRecordButCopyWithMakesANewOne) {
    const Audio a({.audioType = AudioType::local, .title = u"x"_s});
    const Audio copy = a;
    EXPECT_TRUE(copy == a);
    EXPECT_FALSE(a.copyWith({}) == a);
    EXPECT_EQ(a.identityKey(), copy.identityKey());
    EXPECT_NE(a.identityKey(), a.copyWith({}).identityKey());
}

TEST(AudioEquality, IdentityKeyMatchesEqualityForBuiltRecords) {
    const Audio s1({.url = u"http://a"_s, .audioType = AudioType::radio, .uuid = u"1"_s});
    const Audio s2({.url = u"http://b"_s, .audioType = AudioType::radio, .uuid = u"1"_s});
    EXPECT_EQ(s1.identityKey(), s2.identityKey());
    // The titles differ but the url is shared, and the url alone must decide the key of an
    // episode.
    const Audio e1({.url = u"http://e"_s, .audioType = AudioType::podcast, .title = u"a"_s});
    const Audio e2({.url = u"http://e"_s, .audioType = AudioType::podcast, .title = u"b"_s});
    EXPECT_EQ(e1.identityKey(), e2.identityKey());
    const Audio t1({.path = u"/m/a"_s, .audioType = AudioType::local});
    const Audio t2({.path = u"/m/b"_s, .audioType = AudioType::local});
    EXPECT_NE(t1.identityKey(), t2.identityKey());
    // An absent uuid and an empty one are different stations.
    EXPECT_NE(Audio({.audioType = AudioType::radio}).identityKey(),
              Audio({.audioType = AudioType::radio, .uuid = u""_s}).identityKey());
}

TEST(Audio, CopyWithReplacesOnlyGivenFields) {
    const Audio a = fullRecord();
    // An unset value means keep the old one, so copyWith cannot be used to clear a field.
    const Audio same = a.copyWith({.title = std::nullopt});
    expectSameFields(same, a);
    const Audio b = a.copyWith({.albumDbId = 8});
    EXPECT_EQ(b.albumDbId(), 8);
    // The expectation is the original map with a single value replaced, so the other 34 entries
    // are checked as well, along with their order.
    auto expected = a.toMap();
    for (auto& [key, value] : expected) {
        if (key == u"albumDbId") value = QJsonValue(qint64(8));
    }
    EXPECT_EQ(b.toMap(), expected);
    // copyWith takes a type of its own, not AudioData: the initializers must follow that type's
    // order, in which the genre comes before the track number and imageUrl comes last.
    const Audio c = a.copyWith({.path = u"/p"_s,
                                .title = u"t"_s,
                                .artist = u"ar"_s,
                                .album = u"al"_s,
                                .albumArtist = u"aa"_s,
                                .genre = u"g"_s,
                                .trackNumber = 9,
                                .discNumber = 8,
                                .discTotal = 7,
                                .imageUrl = u"i"_s});
    EXPECT_EQ(c.path(), u"/p"_s);
    EXPECT_EQ(c.title(), u"t"_s);
    EXPECT_EQ(c.genre(), u"g"_s);
    EXPECT_EQ(c.discTotal(), 7);
    EXPECT_EQ(c.imageUrl(), u"i"_s);
    EXPECT_EQ(c.url(), a.url());
}

// Tags are split at each comma without trimming, so empty parts and leading spaces remain. Two
// cases are easily confused: an empty text gives no list at all, while an absent one gives an
// empty list.
TEST(Audio, TagsAndLocalCover) {
    auto tags = [](std::optional<QString> t) {
        return Audio({.audioType = AudioType::radio, .radioTags = t}).tags();
    };
    EXPECT_EQ(tags(u"a,,b"_s), QStringList({u"a"_s, u""_s, u"b"_s}));
    EXPECT_EQ(tags(u"a, b"_s), QStringList({u"a"_s, u" b"_s}));
    EXPECT_EQ(tags(u""_s), std::nullopt);
    EXPECT_EQ(tags(std::nullopt), QStringList());

    // A local cover needs both the local type and an album id; each of the two refusals below
    // lacks one of them.
    EXPECT_TRUE(Audio({.path = u"/a"_s, .audioType = AudioType::local, .albumDbId = 1})
                    .canHaveLocalCover());
    EXPECT_FALSE(Audio({.path = u"/a"_s, .audioType = AudioType::local}).canHaveLocalCover());
    EXPECT_FALSE(Audio({.path = u"/a"_s, .audioType = AudioType::podcast, .albumDbId = 1})
                     .canHaveLocalCover());
    EXPECT_EQ(Audio::radioBase().audioType(), AudioType::radio);
    // The base record for stations holds its type and nothing else.
    EXPECT_EQ(Audio::radioBase().toMap().size(), 1);
}

TEST(AudioType, NamesRoundTripExactly) {
    for (AudioType t : {AudioType::local, AudioType::radio, AudioType::podcast}) {
        EXPECT_EQ(audioTypeFromName(audioTypeName(t)), t);
    }
    // Fixes the number behind the name, so putting a new type before podcast fails here.
    EXPECT_EQ(static_cast<int>(AudioType::podcast), 2);
    // Names match exactly, including case; there is no fallback to a default type.
    EXPECT_EQ(audioTypeFromName(u"Radio"), std::nullopt);
    EXPECT_EQ(audioTypeFromName(u"tv"), std::nullopt);
    EXPECT_EQ(toDebugText(AudioType::radio), u"AudioType.radio"_s);
}

}  // namespace

#include "common/data/search_type.h"

// QList compares element by element, so a changed order fails just like a missing entry.
TEST(SearchTypeTest, EachAudioTypeHasItsSearchTypesInOrder) {
    EXPECT_EQ(
        searchTypesFromAudioType(AudioType::local),
        (QList<SearchType>{SearchType::localTitle, SearchType::localArtist, SearchType::localAlbum,
                           SearchType::localGenreName, SearchType::localPlaylists}));
    EXPECT_EQ(searchTypesFromAudioType(AudioType::radio),
              (QList<SearchType>{SearchType::radioName, SearchType::radioTag,
                                 SearchType::radioCountry, SearchType::radioLanguage}));
    EXPECT_EQ(searchTypesFromAudioType(AudioType::podcast),
              QList<SearchType>{SearchType::podcastTitle});
}
