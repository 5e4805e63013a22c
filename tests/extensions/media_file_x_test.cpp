/*
 * Checks which files count as playable, how paths are split, and what the platform helpers read
 * from locale names, the environment and the standard folders. Most cases are rows of input and
 * expected result, and the paths are plain strings that need not exist. One test changes
 * environment variables, which belong to the whole process.
 */
#include "extensions/media_file_x.h"
#include "extensions/path_x.h"
#include "extensions/platform_x.h"
#include "platform/standard_dirs.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

TEST(MediaFileX, IsPlayableByTheFixedExtensionTable) {
    // Case does not matter, and dots in folder names do not count. The last entry is "song.mp3"
    // once its slash is cut off.
    const QStringList playable = {u"Song.MP3"_s, u"/m/a.flac"_s,  u"clip.ts"_s,
                                  u"a.opus"_s,   u"x.aep"_s,      u"x.saf"_s,
                                  u"y.weba"_s,   u"z.mkv"_s,      u"w.wma"_s,
                                  u"v.webm"_s,   u"t.m4a"_s,      u"o.ogg"_s,
                                  u"a.AIFF"_s,   u"r.rip"_s,      u"d.dvb"_s,
                                  u"m.mov"_s,    u"/a.b/c.wav"_s, u"song.mp3/"_s.chopped(1)};
    // A "._" prefix rules a file out whatever its extension, playlists are not media, and only the
    // last extension counts: "a.mp3.part" is a ".part" file.
    const QStringList notPlayable = {
        u"._song.mp3"_s, u"/m/._x.flac"_s,   u"list.m3u"_s,  u"MIX.M3U"_s,
        u"/m/Mix.m3U"_s, u"notes.txt"_s,     u"cover.jpg"_s, u"/m/music.d/track"_s,
        u"noext"_s,      u"/m/a.mp3.part"_s, u"song."_s,     u""_s,
        u"a.pls"_s,      u"b.m3u8"_s};
    for (const auto& p : playable) EXPECT_TRUE(MediaFileX::isPlayable(p)) << p.toStdString();
    for (const auto& p : notPlayable) EXPECT_FALSE(MediaFileX::isPlayable(p)) << p.toStdString();
    EXPECT_TRUE(MediaFileX::isPlayable(QFileInfo(u"/m/a.mp3"_s)));
}

TEST(PathX, ExtensionRules) {
    // A trailing slash is ignored here, whereas lastSegment takes what follows the last slash and
    // so returns an empty string for the same path.
    EXPECT_EQ(PathX::lastComponent(u"/a/b/"_s), u"b"_s);
    EXPECT_EQ(PathX::extension(u"/a/b.tar.gz"_s), u".gz"_s);
    // A leading dot marks a hidden name, not an extension.
    EXPECT_EQ(PathX::extension(u"/a/.hidden"_s), u""_s);
    EXPECT_EQ(PathX::extension(u"/a.d/track"_s), u""_s);
    EXPECT_EQ(PathX::withoutExtension(u"/a/b.tar.gz"_s), u"b.tar"_s);
    EXPECT_EQ(PathX::withoutExtension(u"/a/.hidden"_s), u".hidden"_s);
    EXPECT_EQ(PathX::lastSegment(u"/a/b/"_s), u""_s);
}

TEST(PlatformX, CountryFromTheRawLocaleName) {
    struct Row {
        QString name;
        std::optional<QString> country;
    };
    // Encoding and modifier are cut off, a script such as "Latn" is skipped, and withdrawn region
    // codes give their successors: "my_BU" becomes "mm" and "xx_ZR" becomes "cd". Without a region
    // there is no country.
    for (const Row& r :
         {Row{u"de_DE.UTF-8"_s, u"de"_s}, Row{u"de_DE.UTF-8@euro"_s, u"de"_s},
          Row{u"de"_s, std::nullopt}, Row{u"C"_s, std::nullopt}, Row{u"POSIX"_s, std::nullopt},
          Row{u""_s, std::nullopt}, Row{u"my_BU"_s, u"mm"_s}, Row{u"xx_ZR"_s, u"cd"_s},
          Row{u"de_DD"_s, u"de"_s}, Row{u"fr_FX"_s, u"fr"_s}, Row{u"pt_TP"_s, u"tl"_s},
          Row{u"ar_YD"_s, u"ye"_s}, Row{u"sr_RS@latin"_s, u"rs"_s}, Row{u"sr_Latn_RS"_s, u"rs"_s},
          Row{u"zh-Hant"_s, std::nullopt}, Row{u"es_419"_s, u"419"_s}}) {
        EXPECT_EQ(PlatformX::countryFromLocaleName(r.name), r.country) << r.name.toStdString();
    }
}

TEST(PlatformX, SystemCountryCodeAndTestFlagReadTheEnvironmentEachTime) {
    // Kept so that the value can be put back for the tests that follow in this process.
    const QByteArray lcAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(PlatformX::systemCountryCode(), u"de"_s);
    qputenv("LC_ALL", "de");
    EXPECT_EQ(PlatformX::systemCountryCode(), std::nullopt);
    qputenv("LC_ALL", lcAll);

    // Cleared first, because the test run may have set it already.
    qunsetenv(PlatformX::kTestVariable);
    EXPECT_FALSE(PlatformX::isTest());
    qputenv(PlatformX::kTestVariable, "1");
#ifdef NDEBUG
    // A release build has no test seams: the variable turns nothing off.
    EXPECT_FALSE(PlatformX::isTest());
#else
    EXPECT_TRUE(PlatformX::isTest());
#endif
}

TEST(PlatformX, DownloadsDefaultDirCreatesNothing) {
    const auto dir = PlatformX::downloadsDefaultDir();
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, QDir(*StandardDirs::instance().downloads()).filePath(u"tavelune"_s));
    // Asking for the path must not make the folder, so this needs a machine where it does not
    // exist yet.
    EXPECT_FALSE(QFileInfo::exists(*dir));
}

}  // namespace
