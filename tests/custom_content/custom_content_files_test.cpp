#include "common/data/audio.h"
#include "custom_content/data/custom_content_exception.h"
#include "custom_content/service/opml.h"
#include "custom_content/service/playlist_files.h"
#include "support/audio_fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString opmlError(const QByteArray& bytes) {
    try {
        Opml::read(bytes);
    } catch (const CustomContentException& e) {
        return e.message();
    }
    return u"<read>"_s;
}

OpmlOutline podcastWrapper() {
    OpmlOutline wrapper;
    wrapper.add(u"text"_s, u"Podcasts"_s);
    wrapper.add(u"title"_s, u"Podcasts"_s);
    wrapper.add(u"type"_s, u"rss"_s);
    return wrapper;
}

TEST(OpmlFile, EmptyWrapperIsOneEmptyElementWithoutFinalLineFeed) {
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<opml version=\"2.0\">\n"
                                "  <head>\n"
                                "    <title>Podcasts</title>\n"
                                "  </head>\n"
                                "  <body>\n"
                                "    <outline text=\"Podcasts\" title=\"Podcasts\" type=\"rss\"/>\n"
                                "  </body>\n"
                                "</opml>";
    const QByteArray written = Opml::write(u"Podcasts"_s, podcastWrapper());
    EXPECT_EQ(written, expected);
    const QList<OpmlOutline> read = Opml::read(written);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first(), podcastWrapper());
}

TEST(OpmlFile, EscapesReferencesAndDropsWhatXmlCannotCarry) {
    OpmlOutline wrapper = podcastWrapper();
    OpmlOutline first;
    first.add(u"text"_s, u"A & B"_s);
    first.add(u"title"_s, u"Say \"hi\" <now> \n\ttab\u0001bell\u0000\u007F\u0085 é"_s);
    first.add(u"type"_s, u"rss"_s);
    first.add(u"xmlUrl"_s, u"http://f/1?a=1&b=2"_s);
    OpmlOutline second;  // empty artist kept, absent name left out
    second.add(u"text"_s, u""_s);
    second.add(u"title"_s, std::nullopt);
    second.add(u"type"_s, u"rss"_s);
    second.add(u"xmlUrl"_s, u"http://f/2"_s);
    wrapper.children = {first, second};

    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<opml version=\"2.0\">\n"
        "  <head>\n"
        "    <title>Podcasts</title>\n"
        "  </head>\n"
        "  <body>\n"
        "    <outline text=\"Podcasts\" title=\"Podcasts\" type=\"rss\">\n"
        "      <outline text=\"A &amp; B\" title=\"Say &quot;hi&quot; &lt;now> &#xA;&#x9;tabbell&#x7F;\xc2\x85 \xc3\xa9\" "
        "type=\"rss\" xmlUrl=\"http://f/1?a=1&amp;b=2\"/>\n"
        "      <outline text=\"\" type=\"rss\" xmlUrl=\"http://f/2\"/>\n"
        "    </outline>\n"
        "  </body>\n"
        "</opml>";
    const QByteArray written = Opml::write(u"Podcasts"_s, wrapper);
    EXPECT_EQ(written, expected);

    // Reads back to the same outlines, less the dropped characters.
    wrapper.children[0].attributes[1].second = u"Say \"hi\" <now> \n\ttabbell\u007F\u0085 é"_s;
    const QList<OpmlOutline> read = Opml::read(written);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first(), wrapper);
}

TEST(OpmlFile, TextIsTrimmedCollapsedAndEscaped) {
    EXPECT_EQ(Opml::escapeText(u"  a \n\t b & <c> ]]> \u0002"_s), u"a b &amp; &lt;c> ]]&gt;"_s);
}

TEST(OpmlFile, ReadsOutlinesUnderBodyTwoLevelsDeep) {
    const QByteArray doc = "\xef\xbb\xbf<?xml version=\"1.0\"?><opml><head/><body>"
                           "<outline xmlUrl=\"u1\"><outline xmlUrl=\"inner\"/></outline>"
                           "<outline><outline xmlUrl=\"u2\"><outline xmlUrl=\"deep\"/></outline></outline>"
                           "<group><outline xmlUrl=\"elsewhere\"/></group>"
                           "</body></opml>";
    const QList<OpmlOutline> read = Opml::read(doc);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].attribute(u"xmlUrl"_s), u"u1"_s);
    ASSERT_EQ(read[1].children.size(), 1);
    EXPECT_EQ(read[1].children[0].attribute(u"xmlUrl"_s), u"u2"_s);
    EXPECT_TRUE(read[1].children[0].children.isEmpty());
}

TEST(OpmlFile, MalformedFilesEachGetTheirText) {
    const QByteArray bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
        "<opml><head/><body><outline text=\"&g;&g;&g;&g;&g;&g;&g;&g;\"/></body></opml>";
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"empty", "", u"Invalid XML input"_s},
        {"truncated", "<opml><head/><body><outline text=\"a\"", u"Invalid XML input"_s},
        {"binary", QByteArray("\x00\x01\x02\xff", 4), u"Invalid XML input"_s},
        {"invalid UTF-8", "<opml><head/><body><outline text=\"\xff\"/></body></opml>",
         u"Invalid XML input"_s},
        {"undefined entity", "<opml><head/><body><outline text=\"&x;\"/></body></opml>",
         u"Invalid XML input"_s},
        {"forbidden reference", "<opml><head/><body><outline text=\"&#x1;\"/></body></opml>",
         u"Invalid XML input"_s},
        {"entity bomb", bomb, u"Invalid XML input"_s},
        {"other root", "<rss><head/><body/></rss>", u"<opml> element not found"_s},
        {"no head", "<opml><body/></opml>", u"<head> element not found"_s},
        {"no body", "<opml><head/></opml>", u"<body> element not found"_s},
        {"head nested too deep", "<opml><x><head/><body/></x></opml>",
         u"<head> element not found"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(opmlError(c.bytes), c.error);
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

// --- M3U and PLS ------------------------------------------------------------------------

Audio playlistLocal(const QString& path, std::optional<QString> artist,
                    std::optional<QString> title) {
    return Audio(AudioData{.path = path, .title = std::move(title), .artist = std::move(artist)});
}

TEST(M3uFile, WritesLocalTitlesWithEmptyFieldsAndBlanksForLineBreaksAndReadsBack) {
    const QList<Audio> audios{
        playlistLocal(u"/m/a.mp3"_s, u"Ar"_s, u"Ti"_s),
        playlistLocal(u"/m/b.mp3"_s, std::nullopt, std::nullopt),
        Audio(AudioData{.url = u"http://radio"_s, .audioType = AudioType::radio, .uuid = u"u"_s}),
        Audio(AudioData{.url = u"http://ep"_s, .audioType = AudioType::podcast}),
        playlistLocal(u"/m/c.mp3"_s, u"Line\nBreak"_s, u"x\r\ny"_s),
        playlistLocal(u"/m/bad\nname.mp3"_s, u"A"_s, u"T"_s),
        Audio(AudioData{.title = u"no link"_s}),
    };
    const QByteArray written = PlaylistFiles::writeM3u(audios);
    EXPECT_EQ(written, QByteArray("#EXTM3U\n"
                                  "#EXTINF:-1, Ar - Ti\n/m/a.mp3\n"
                                  "#EXTINF:-1,  - \n/m/b.mp3\n"
                                  "#EXTINF:-1, Line Break - x y\n/m/c.mp3\n"));
    const QList<PlaylistEntry> read = PlaylistFiles::parseM3u(written, u"/elsewhere"_s);
    const QList<PlaylistEntry> expected{{u"/m/a.mp3"_s, false, u"Ar - Ti"_s},
                                        {u"/m/b.mp3"_s, false, u"-"_s},
                                        {u"/m/c.mp3"_s, false, u"Line Break - x y"_s}};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(PlaylistFiles::writeM3u({}), QByteArray("#EXTM3U\n"));
}

TEST(M3uFile, FileNamesStayInTheFolderAndRepeatsAreNumbered) {
    QSet<QString> taken;
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {u"12"_s, u"12.m3u"_s},         {u"12"_s, u"12 (2).m3u"_s},
        {u"12"_s, u"12 (3).m3u"_s},     {u"a/b"_s, u"a_b.m3u"_s},
        {u".."_s, u"_..m3u"_s},         {u"../x"_s, u"_._x.m3u"_s},
        {u"Mix"_s, u"Mix.m3u"_s},       {u"mix"_s, u"mix (2).m3u"_s},
        {u""_s, u"_.m3u"_s},            {u"a\tb:c*d?\"<>|\\"_s, u"a_b_c_d______.m3u"_s},
        {u"Café"_s, u"Café.m3u"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(PlaylistFiles::uniqueFileName(c.name, u".m3u"_s, taken), c.file);
    }
    const QString longName = PlaylistFiles::uniqueFileName(QString(400, u'é'), u".m3u"_s, taken);
    EXPECT_LE(longName.toUtf8().size(), 255);
}

TEST(PlaylistParsing, M3uAndPlsTable) {
    using E = PlaylistEntry;
    const QString base = u"/base"_s;
    const struct {
        const char* name;
        bool pls;
        QByteArray bytes;
        QList<E> expected;
    } cases[] = {
        {"no header", false, "a.mp3\n#EXTINF:1,A\nb.mp3\n", {}},
        {"binary", false, QByteArray("\x00\xff\xfe#EXTM3U\n", 7), {}},
        {"BOM, CRLF, odd durations keep their entries", false,
         "\xef\xbb\xbf#EXTM3U\r\n#EXTINF:12.5,Song\r\nhttp://s/1\r\n#EXTINF:abc\r\nhttp://s/2\r\n"
         "#EXTINF:\r\nhttp://s/3\r\n#EXTINF:-1 Title only\r\nhttp://s/4\r\n",
         {{u"http://s/1"_s, true, u"Song"_s},
          {u"http://s/2"_s, true, u"Unknown"_s},
          {u"http://s/3"_s, true, u"Unknown"_s},
          {u"http://s/4"_s, true, u"Title only"_s}}},
        {"CR only, attributes, relative and file: links, bare paths ignored", false,
         "#EXTM3U\rbare.mp3\r#EXTINF:-1 tvg-id=\"x\",Name\rsub/a.mp3\r\r"
         "#EXTINF:0,F\rfile:///abs/a%20b.mp3\r#EXTINF:0,Up\r../up.mp3\r#EXTINF:0,E\r",
         {{u"/base/sub/a.mp3"_s, false, u"Name"_s},
          {u"/abs/a b.mp3"_s, false, u"F"_s},
          {u"/up.mp3"_s, false, u"Up"_s}}},
        {"Latin-1", false, "#EXTM3U\n#EXTINF:1,Caf\xe9\nHTTP://x\n",
         {{u"HTTP://x"_s, true, u"Café"_s}}},
        {"PLS in any case, huge count capped by the keys present", true,
         "[playlist]\nfile1=http://a\nTitle1=A\nFILE2=rel.mp3\nFile1=ignored\n"
         "File3=file:///abs/x.mp3\nNumberOfEntries=2147483647\nLength1=-1\n",
         {{u"http://a"_s, true, u"A"_s},
          {u"/base/rel.mp3"_s, false, std::nullopt},
          {u"/abs/x.mp3"_s, false, std::nullopt}}},
        {"PLS count below the keys", true, "numberofentries=1\nFile1=a.mp3\nFile2=b.mp3\n",
         {{u"/base/a.mp3"_s, false, std::nullopt}}},
        {"PLS without a count", true, "File1=a.mp3\n", {}},
        {"PLS with a bad count", true, "NumberOfEntries=x\nFile1=a.mp3\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<E> read = c.pls ? PlaylistFiles::parsePls(c.bytes, base)
                                    : PlaylistFiles::parseM3u(c.bytes, base);
        EXPECT_EQ(read, c.expected);
    }
}

TEST(PlaylistParsing, LineOfMegabytesDoesNotHang) {
    QByteArray bytes = "#EXTM3U\n#EXTINF:-1,";
    bytes += QByteArray(8 * 1024 * 1024, 'x');
    bytes += "\nhttp://s\n";
    QElapsedTimer timer;
    timer.start();
    const auto read = PlaylistFiles::parseM3u(bytes, u"/b"_s);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].title->size(), 8 * 1024 * 1024);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(PlaylistParsing, OnlyRegularPlayableFilesResolve) {
    QTemporaryDir dir;
    const QString song = AudioFixtures::write(dir.path(), u"song"_s, FixtureFormat::mp3,
                                              {.title = u"Song"_s});
    QDir(dir.path()).mkdir(u"folder.mp3"_s);
    const QString fifo = dir.filePath(u"pipe.mp3"_s);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile text(dir.filePath(u"notes.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    QFile::link(song, dir.filePath(u"link.mp3"_s));

    const QByteArray m3u = "#EXTM3U\n#EXTINF:0,a\nsong.mp3\n#EXTINF:0,b\nfolder.mp3\n"
                           "#EXTINF:0,c\npipe.mp3\n#EXTINF:0,d\nnotes.txt\n#EXTINF:0,e\ngone.mp3\n"
                           "#EXTINF:0,f\n/dev/null\n#EXTINF:0,g\nhttp://stream\n";
    QFile file(dir.filePath(u"list.m3u"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(m3u);
    file.close();

    const QList<Audio> audios = PlaylistFiles::load(file.fileName());
    ASSERT_EQ(audios.size(), 2);
    EXPECT_EQ(audios[0].path(), song);
    EXPECT_EQ(audios[0].title(), u"Song"_s);
    EXPECT_EQ(audios[1].audioType(), AudioType::radio);
    EXPECT_EQ(audios[1].url(), u"http://stream"_s);
    EXPECT_EQ(audios[1].description(), u"http://stream"_s);
    EXPECT_EQ(audios[1].title(), u"g"_s);

    // The playlist file itself: a folder or a FIFO named like one is refused unopened.
    QDir(dir.path()).mkdir(u"dir.m3u"_s);
    EXPECT_THROW(PlaylistFiles::load(dir.filePath(u"dir.m3u"_s)), CustomContentException);
    const QString fifoList = dir.filePath(u"fifo.pls"_s);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoList).constData(), 0600), 0);
    EXPECT_THROW(PlaylistFiles::load(fifoList), CustomContentException);
}

}  // namespace
