/*
 * Checks how OPML subscription files and M3U and PLS playlists are written and read, mostly
 * against exact bytes and whole parsed lists. The OPML tests write outlines and read them back,
 * then feed the reader deep nesting, named references and various encodings. Playlists are tested
 * in two steps: parsing turns bytes and a base folder into entries, while loading takes a playlist
 * on disk and sorts its entries into audios and missing ones. The loading tests therefore build
 * songs, folders and FIFOs in a temporary folder first. Refusals are recognised by
 * CustomContentException, in places by its message too.
 */
#include "common/data/audio.h"
#include "custom_content/data/custom_content_exception.h"
#include "custom_content/service/opml.h"
#include "custom_content/service/playlist_files.h"
#include "support/audio_fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the message of the refusal, or "<read>" when the bytes were accepted, so a comparison with
// an expected message fails visibly instead of passing. Exceptions of other types go through to
// the test.
QString opmlError(const QByteArray& bytes) {
    try {
        Opml::read(bytes);
    } catch (const CustomContentException& e) {
        return e.message();
    }
    return u"<read>"_s;
}

// The attributes are written in the order they are added here, which the expected documents below
// rely on.
OpmlOutline podcastWrapper() {
    OpmlOutline wrapper;
    wrapper.add(u"text"_s, u"Podcasts"_s);
    wrapper.add(u"title"_s, u"Podcasts"_s);
    wrapper.add(u"type"_s, u"rss"_s);
    return wrapper;
}

TEST(OpmlFile, EmptyWrapperIsOneEmptyElementWithoutFinalLineFeed) {
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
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
    // The _s literal carries its length, so the text goes on past the U+0000 in it. Of the control
    // characters, U+0001 and U+0000 are dropped, line feed, tab and U+007F become numeric
    // references, and U+0085 is written as its two UTF-8 bytes. The ">" stays as it is, since an
    // attribute value may hold it.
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
        "      <outline text=\"A &amp; B\" title=\"Say &quot;hi&quot; &lt;now> "
        "&#xA;&#x9;tabbell&#x7F;\xc2\x85 \xc3\xa9\" "
        "type=\"rss\" xmlUrl=\"http://f/1?a=1&amp;b=2\"/>\n"
        "      <outline text=\"\" type=\"rss\" xmlUrl=\"http://f/2\"/>\n"
        "    </outline>\n"
        "  </body>\n"
        "</opml>";
    const QByteArray written = Opml::write(u"Podcasts"_s, wrapper);
    EXPECT_EQ(written, expected);

    // Reads back to the same outlines, less the dropped characters.
    wrapper.children[0].attributes[1].second = u"Say \"hi\" <now> \n\ttabbell\u007F\u0085 é"_s;
    // The line feed and tab come back only because they were written as &#xA; and &#x9;. XML turns
    // a literal line break or tab in an attribute into a space.
    const QList<OpmlOutline> read = Opml::read(written);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first(), wrapper);
}

TEST(OpmlFile, TextIsTrimmedCollapsedAndEscaped) {
    // The run of blanks between a and b becomes one space, and those at the ends go, including the
    // one left before the dropped U+0002. A ">" is escaped only where it closes "]]>", which XML
    // forbids in text.
    EXPECT_EQ(Opml::escapeText(u"  a \n\t b & <c> ]]> \u0002"_s), u"a b &amp; &lt;c> ]]&gt;"_s);
}

TEST(OpmlFile, ReadsOutlinesUnderBodyAtAnyDepth) {
    // Starts with a UTF-8 byte-order mark, which must not count as content. Two outlines stand
    // directly under body; the one inside group belongs to neither and is not read at all. The
    // outlines "inner" and "deep" sit below a feed: they stay in the tree but are left out of the
    // feed list.
    const QByteArray doc =
        "\xef\xbb\xbf<?xml version=\"1.0\"?><opml><head/><body>"
        "<outline xmlUrl=\"u1\"><outline xmlUrl=\"inner\"/></outline>"
        "<outline><outline xmlUrl=\"u2\"><outline xmlUrl=\"deep\"/></outline></outline>"
        "<group><outline xmlUrl=\"elsewhere\"/></group>"
        "</body></opml>";
    const QList<OpmlOutline> read = Opml::read(doc);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].attribute(u"xmlUrl"_s), u"u1"_s);
    ASSERT_EQ(read[1].children.size(), 1);
    EXPECT_EQ(read[1].children[0].attribute(u"xmlUrl"_s), u"u2"_s);
    ASSERT_EQ(read[1].children[0].children.size(), 1);
    EXPECT_EQ(read[1].children[0].children[0].attribute(u"xmlUrl"_s), u"deep"_s);
    // A feed outline is not looked into.
    EXPECT_EQ(Opml::feedUrls(read), (QStringList{u"u1"_s, u"u2"_s}));

    // Nested past any sense: kept at a bounded depth, every feed still there.
    QByteArray nested = "<opml><head/><body>";
    // At 100,000 levels, code that recursed once per level could use up the stack, in reading as
    // well as in destroying the tree. The feed after the closing tags shows that reading goes on
    // correctly once the depth has unwound.
    for (int i = 0; i < 100000; ++i) nested += "<outline type=\"folder\">";
    nested += "<outline xmlUrl=\"https://f/deepest\"/>";
    for (int i = 0; i < 100000; ++i) nested += "</outline>";
    nested += "<outline xmlUrl=\"https://f/last\"/></body></opml>";
    EXPECT_EQ(Opml::feedUrls(Opml::read(nested)),
              (QStringList{u"https://f/deepest"_s, u"https://f/last"_s}));
}

// Finds the fixtures folder beside this source file through __FILE__, so the source tree must be
// reachable when the test runs. A file that can't be opened is recorded as a failure, but the test
// goes on with empty bytes.
QByteArray contentFixture(const QString& name) {
    QFile file(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(u"fixtures"_s) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Files as feed readers and other programs write them.
TEST(OpmlFile, FilesFromOtherProgramsTable) {
    const struct {
        const char* file;
        QStringList feeds;
        QString firstTitle;  // the title of the first feed's outline
    } cases[] = {
        {"feed_folders.opml",
         {u"https://feeds.example.org/harbour.xml"_s, u"https://feeds.example.org/sessions.rss"_s,
          u"http://feeds.example.org/jazz.rss"_s, u"https://feeds.example.org/top.xml"_s,
          u"ftp://feeds.example.org/old.xml"_s},
         u"Harbour Talk"_s},
        {"html_entities.opml",
         {u"https://feeds.example.org/cafe.xml?a=1&b=2"_s,
          u"https://feeds.example.org/ueberall.xml"_s},
         u"Café\u00A0Musique — l’émission"_s},
        {"latin1.opml", {u"https://feeds.example.org/café.xml"_s}, u"Café du Port"_s},
        {"utf16le_bom.opml", {u"https://feeds.example.org/café.xml"_s}, u"Café 日本 \U0001F3B5"_s},
        {"utf16be_bom.opml", {u"https://feeds.example.org/café.xml"_s}, u"Café 日本 \U0001F3B5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QList<OpmlOutline> read = Opml::read(contentFixture(QString::fromLatin1(c.file)));
        EXPECT_EQ(Opml::feedUrls(read), c.feeds);
        // The first outline holding a feed, wherever it sits.
        std::function<std::optional<QString>(const QList<OpmlOutline>&)> firstTitle =
            [&](const QList<OpmlOutline>& outlines) -> std::optional<QString> {
            // Searches depth first, testing an outline before its children. The lambda is held in
            // a std::function because it has to call itself by name.
            for (const OpmlOutline& o : outlines) {
                if (o.attribute(u"type"_s) == u"rss"_s) return o.attribute(u"title"_s);
                if (auto t = firstTitle(o.children)) return t;
            }
            return std::nullopt;
        };
        EXPECT_EQ(firstTitle(read), c.firstTitle);
    }
    // Stands outside the table because this fixture must be refused, while the rows above are
    // files that have to read.
    EXPECT_EQ(opmlError(contentFixture(u"doctype.opml"_s)), u"Invalid XML input"_s);
}

// HTML's later names too, in attributes and text; a name that gives "<" or "&" stays text.
TEST(OpmlFile, EveryHtmlNamedReference) {
    // The head puts references in element text, the outline in an attribute. &Afr; lies beyond the
    // 16-bit range and becomes a surrogate pair. &LT; and &GT; yield plain characters and open no
    // tag, and &AMP;amp; yields the text "&amp;", which must not be expanded a second time.
    const QByteArray doc =
        "<opml><head><title>&bigstar;&fjlig;</title></head><body>"
        "<outline text=\"&starf; &Afr;&NewLine;&Tab;&LT;b&GT; &AMP;amp;\" "
        "xmlUrl=\"https://f/x\"/></body></opml>";
    const QList<OpmlOutline> read = Opml::read(doc);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].attribute(u"text"_s), u"\u2605 \U0001D504\n\t<b> &amp;"_s);
    // Unknown names and declarations are refused as before.
    EXPECT_EQ(opmlError("<opml><head/><body><outline text=\"&madeup;\"/></body></opml>"),
              u"Invalid XML input"_s);
    // The entity x is declared but never used, so it is the declaration itself that causes the
    // refusal.
    EXPECT_EQ(opmlError("<!DOCTYPE opml [<!ENTITY x \"y\">]><opml><head/><body/></opml>"),
              u"Invalid XML input"_s);
}

TEST(OpmlFile, DeclaredEncodingsAndMarks) {
    // These characters have the same bytes in Latin-1 and Windows-1252, so one toLatin1() serves
    // the rows for both. The same bytes are not valid UTF-8: Æ is 0xC6, which announces a
    // continuation byte, but "r" follows. That is why the row declaring them as UTF-8 expects an
    // error.
    const QString body = u"<opml><head/><body><outline text=\"Ærø ½\"/></body></opml>"_s;
    const auto declared = [&](const char* name) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + name + "\"?>";
    };
    const struct {
        const char* name;
        // The UTF-16 row gives its length because the zero bytes would end a C string early. Its 7
        // bytes are the 2-byte mark, two whole units and half of a third.
        QByteArray bytes;
        QString error;  // empty: reads "Ærø ½"
    } cases[] = {
        {"UTF-8 undeclared", body.toUtf8(), {}},
        {"Latin-1 declared in lower case", declared("iso-8859-1") + body.toLatin1(), {}},
        {"Latin-1 under another name", declared("latin1") + body.toLatin1(), {}},
        {"Windows-1252", declared("windows-1252") + body.toLatin1(), {}},
        {"Latin-1 bytes declared as UTF-8", declared("UTF-8") + body.toLatin1(),
         u"Invalid XML input"_s},
        {"unknown encoding", declared("x-made-up") + body.toLatin1(),
         u"Unsupported encoding: x-made-up"_s},
        {"UTF-16 mark with odd bytes", QByteArray("\xff\xfe<\0o\0p", 7), u"Invalid XML input"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(opmlError(c.bytes), c.error);
            continue;
        }
        const QList<OpmlOutline> read = Opml::read(c.bytes);
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].attribute(u"text"_s), u"Ærø ½"_s);
    }
    // UTF-16 declared, big-endian, no mark.
    QByteArray be;
    // Writes the high byte first, so "<" becomes 00 3C. Nothing but the bytes themselves gives the
    // order away, as the declared name UTF-16 leaves it open.
    for (const QChar ch : QString::fromLatin1(declared("UTF-16")) + body) {
        be += char(ch.unicode() >> 8);
        be += char(ch.unicode() & 0xFF);
    }
    // value(0) gives a default outline if nothing was read, so the check fails instead of indexing
    // an empty list.
    EXPECT_EQ(Opml::read(be).value(0).attribute(u"text"_s), u"Ærø ½"_s);
}

// --- M3U and PLS ------------------------------------------------------------------------

Audio playlistLocal(const QString& path, std::optional<QString> artist,
                    std::optional<QString> title) {
    // Leaves the duration unset, which the M3U writer shows as -1.
    return Audio(AudioData{.path = path, .title = std::move(title), .artist = std::move(artist)});
}

// Without artist the title alone, without either the file's name: never an empty part.
TEST(M3uFile, WritesLocalTitlesWithEmptyFieldsAndBlanksForLineBreaksAndReadsBack) {
    // Four of these eight are written. The radio station, the podcast episode and the audio
    // without any link are left out, and so is the path with a line break: a blank there, as used
    // for titles, would name a different file.
    const QList<Audio> audios{
        playlistLocal(u"/m/a.mp3"_s, u"Ar"_s, u"Ti"_s),
        playlistLocal(u"/m/b.mp3"_s, std::nullopt, std::nullopt),
        Audio(AudioData{.url = u"http://radio"_s, .audioType = AudioType::radio, .uuid = u"u"_s}),
        Audio(AudioData{.url = u"http://ep"_s, .audioType = AudioType::podcast}),
        playlistLocal(u"/m/c.mp3"_s, u"Line\nBreak"_s, u"x\r\ny"_s),
        Audio(AudioData{
            .path = u"/m/d.mp3"_s, .title = u"D"_s, .durationMs = 215600.0, .artist = u"Ar"_s}),
        playlistLocal(u"/m/bad\nname.mp3"_s, u"A"_s, u"T"_s),
        Audio(AudioData{.title = u"no link"_s}),
    };
    const QByteArray written = PlaylistFiles::writeM3u(audios);
    // The pair \r\n in a title gives one blank, not two. The duration is rounded to whole seconds:
    // 215600 ms is 215.6 s and becomes 216.
    EXPECT_EQ(written, QByteArray("#EXTM3U\n"
                                  "#EXTINF:-1, Ar - Ti\n/m/a.mp3\n"
                                  "#EXTINF:-1, b\n/m/b.mp3\n"
                                  "#EXTINF:-1, Line Break - x y\n/m/c.mp3\n"
                                  "#EXTINF:216, Ar - D\n/m/d.mp3\n"));
    // The base folder is one that no expected path contains: absolute paths must come back without
    // it.
    const QList<PlaylistEntry> read = PlaylistFiles::parseM3u(written, u"/elsewhere"_s);
    const QList<PlaylistEntry> expected{{u"/m/a.mp3"_s, false, u"Ar - Ti"_s},
                                        {u"/m/b.mp3"_s, false, u"b"_s},
                                        {u"/m/c.mp3"_s, false, u"Line Break - x y"_s},
                                        {u"/m/d.mp3"_s, false, u"Ar - D"_s}};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(PlaylistFiles::writeM3u({}), QByteArray("#EXTM3U\n"));
}

TEST(M3uFile, FileNamesStayInTheFolderAndRepeatsAreNumbered) {
    // Shared by the whole table, so the rows depend on their order: the third "12" becomes "12
    // (3)" because two were taken before it. Names that differ only in case count as the same,
    // hence "mix (2)" after "Mix".
    QSet<QString> taken;
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {u"12"_s, u"12.m3u"_s},     {u"12"_s, u"12 (2).m3u"_s},
        {u"12"_s, u"12 (3).m3u"_s}, {u"a/b"_s, u"a_b.m3u"_s},
        {u".."_s, u"_..m3u"_s},     {u"../x"_s, u"_._x.m3u"_s},
        {u"Mix"_s, u"Mix.m3u"_s},   {u"mix"_s, u"mix (2).m3u"_s},
        {u""_s, u"_.m3u"_s},        {u"a\tb:c*d?\"<>|\\"_s, u"a_b_c_d______.m3u"_s},
        {u"Café"_s, u"Café.m3u"_s},
    };
    // Separators and the other reserved characters become one underscore each, and so does a
    // leading dot. For "../x" that gives "_", ".", "_" and "x", a name that can't lead out of the
    // folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(PlaylistFiles::uniqueFileName(c.name, u".m3u"_s, taken), c.file);
    }
    // File names are commonly limited to 255 bytes, not characters. Each é takes two bytes in
    // UTF-8, so the 400 here would need 800, and the extension has to fit as well.
    const QString longName = PlaylistFiles::uniqueFileName(QString(400, u'é'), u".m3u"_s, taken);
    EXPECT_LE(longName.toUtf8().size(), 255);
}

// The text in UTF-16 after its byte-order mark, as Windows programs save "Unicode".
QByteArray utf16WithMark(const QString& text, bool littleEndian) {
    QByteArray out = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    // Goes by 16-bit units, so a character outside the basic range would come out as its two
    // surrogates, each in the chosen byte order.
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        out.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return out;
}

TEST(PlaylistParsing, M3uAndPlsTable) {
    using E = PlaylistEntry;
    const QString base = u"/base"_s;
    const struct {
        // Title rules shown by the M3U rows: the title starts after the first comma outside
        // quotes, so the comma in tvg-name="A, B" doesn't count and later ones belong to the
        // title. Without a comma, the text after the duration is used, or "Unknown" if there is
        // none. A location without #EXTINF has no title at all. Other directives and comments in
        // between don't use the title up, and an #EXTINF with no location after it adds no entry.
        const char* name;
        // Chooses the parser. The PLS rows match keys in any case, keep the first of two File1
        // keys and do without the [playlist] line. NumberOfEntries can only shorten the list: 1
        // with two files gives one entry, while 2147483647 with three files gives three. If it is
        // absent or not a number, every file is taken.
        bool pls;
        // The "binary" row needs its length because a C string would end at the leading zero byte;
        // 7 bytes keep the three odd ones and "#EXT". In the Latin-1 row, 0xE9 before a line feed
        // is not valid UTF-8, and it is expected to read as é.
        QByteArray bytes;
        // An entry holds the location, whether it is a URL, the title, and other paths for a
        // location written the Windows way. Those go from longest to shortest: "C:\Music\Album\02
        // y.mp3" loses its drive and then one leading folder at a time, giving Music/Album/02
        // y.mp3, Album/02 y.mp3 and 02 y.mp3 under the base. For "\\nas\share\03 z.mp3" the host
        // is dropped first.
        QList<E> expected;
    } cases[] = {
        {"no header: one path a line",
         false,
         "a.mp3\n#EXTINF:1,A\nb.mp3\n",
         {{u"/base/a.mp3"_s, false, std::nullopt}, {u"/base/b.mp3"_s, false, u"A"_s}}},
        {"binary", false, QByteArray("\x00\xff\xfe#EXTM3U\n", 7), {}},
        {"BOM, CRLF, odd durations keep their entries",
         false,
         "\xef\xbb\xbf#EXTM3U\r\n#EXTINF:12.5,Song\r\nhttp://s/1\r\n#EXTINF:abc\r\nhttp://s/2\r\n"
         "#EXTINF:\r\nhttp://s/3\r\n#EXTINF:-1 Title only\r\nhttp://s/4\r\n",
         {{u"http://s/1"_s, true, u"Song"_s},
          {u"http://s/2"_s, true, u"Unknown"_s},
          {u"http://s/3"_s, true, u"Unknown"_s},
          {u"http://s/4"_s, true, u"Title only"_s}}},
        {"CR only, attributes, relative and file: links, bare paths",
         false,
         "#EXTM3U\rbare.mp3\r#EXTINF:-1 tvg-id=\"x\",Name\rsub/a.mp3\r\r"
         "#EXTINF:0,F\rfile:///abs/a%20b.mp3\r#EXTINF:0,Up\r../up.mp3\r#EXTINF:0,E\r",
         {{u"/base/bare.mp3"_s, false, std::nullopt},
          {u"/base/sub/a.mp3"_s, false, u"Name"_s},
          {u"/abs/a b.mp3"_s, false, u"F"_s},
          {u"/up.mp3"_s, false, u"Up"_s}}},
        {"Latin-1",
         false,
         "#EXTM3U\n#EXTINF:1,Caf\xe9\nHTTP://x\n",
         {{u"HTTP://x"_s, true, u"Café"_s}}},
        {"UTF-16 LE with its mark, a title with commas",
         false,
         utf16WithMark(u"#EXTM3U\r\n#EXTINF:-1,BBC Radio 1, London\r\nhttp://s/1\r\n"
                       u"#EXTINF:-1 tvg-name=\"A, B\" group-title=\"N\",Caf\u00E9, Nord\r\n"
                       u"http://s/2\r\n"_s,
                       true),
         {{u"http://s/1"_s, true, u"BBC Radio 1, London"_s},
          {u"http://s/2"_s, true, u"Caf\u00E9, Nord"_s}}},
        {"UTF-16 BE PLS",
         true,
         utf16WithMark(u"[playlist]\nFile1=http://s/\u00E9\nTitle1=Caf\u00E9\n"_s, false),
         {{u"http://s/\u00E9"_s, true, u"Caf\u00E9"_s}}},
        {"file://localhost is this machine",
         false,
         "#EXTM3U\n#EXTINF:0,L\nfile://localhost/abs/a%20b.mp3\n#EXTINF:0,M\n"
         "file://LocalHost/abs/c.mp3\n",
         {{u"/abs/a b.mp3"_s, false, u"L"_s}, {u"/abs/c.mp3"_s, false, u"M"_s}}},
        {"PLS in any case, huge count capped by the keys present",
         true,
         "[playlist]\nfile1=http://a\nTitle1=A\nFILE2=rel.mp3\nFile1=ignored\n"
         "File3=file:///abs/x.mp3\nNumberOfEntries=2147483647\nLength1=-1\n",
         {{u"http://a"_s, true, u"A"_s},
          {u"/base/rel.mp3"_s, false, std::nullopt},
          {u"/abs/x.mp3"_s, false, std::nullopt}}},
        {"PLS count below the keys",
         true,
         "numberofentries=1\nFile1=a.mp3\nFile2=b.mp3\n",
         {{u"/base/a.mp3"_s, false, std::nullopt}}},
        {"PLS without a count: every file",
         true,
         "File1=a.mp3\n",
         {{u"/base/a.mp3"_s, false, std::nullopt}}},
        {"PLS with a bad count: every file",
         true,
         "NumberOfEntries=x\nFile1=a.mp3\n",
         {{u"/base/a.mp3"_s, false, std::nullopt}}},
        {"directives between the title and the location",
         false,
         "#EXTM3U\n#EXTINF:10,A\n#EXTVLCOPT:start-time=3\n#EXTGRP:G\n# a comment\nhttp://s/a\n",
         {{u"http://s/a"_s, true, u"A"_s}}},
        {"Windows paths: as written, then with slashes",
         false,
         "#EXTM3U\nAlbum\\01 x.mp3\nC:\\Music\\Album\\02 y.mp3\n\\\\nas\\share\\03 z.mp3\n"
         "file:///D:/Music/04%20w.mp3\n",
         {{u"/base/Album\\01 x.mp3"_s, false, std::nullopt, {u"/base/Album/01 x.mp3"_s}},
          {u"/base/C:\\Music\\Album\\02 y.mp3"_s,
           false,
           std::nullopt,
           {u"/base/Music/Album/02 y.mp3"_s, u"/base/Album/02 y.mp3"_s, u"/base/02 y.mp3"_s}},
          {u"/base/\\\\nas\\share\\03 z.mp3"_s,
           false,
           std::nullopt,
           {u"/base/share/03 z.mp3"_s, u"/base/03 z.mp3"_s}},
          {u"/D:/Music/04 w.mp3"_s,
           false,
           std::nullopt,
           {u"/base/Music/04 w.mp3"_s, u"/base/04 w.mp3"_s}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<E> read =
            c.pls ? PlaylistFiles::parsePls(c.bytes, base) : PlaylistFiles::parseM3u(c.bytes, base);
        EXPECT_EQ(read, c.expected);
    }
}

TEST(PlaylistParsing, LineOfMegabytesDoesNotHang) {
    QByteArray bytes = "#EXTM3U\n#EXTINF:-1,";
    // One title of 8 MiB. Work that grew with the square of the line length would take far longer
    // than the 5 seconds allowed below, while a linear pass leaves ample room on a slow machine.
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
    const QString song =
        AudioFixtures::write(dir.path(), u"song"_s, FixtureFormat::mp3, {.title = u"Song"_s});
    QDir(dir.path()).mkdir(u"folder.mp3"_s);
    const QString fifo = dir.filePath(u"pipe.mp3"_s);
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // it to look inside would hang the test. Mode 0600 lets the owner read it, so permissions are
    // not what rules it out.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile text(dir.filePath(u"notes.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    QFile::link(song, dir.filePath(u"link.mp3"_s));

    // Seven entries: the song and the stream resolve, and the other five count as missing, namely
    // a folder, a FIFO, a text file, a name that doesn't exist and a device.
    const QByteArray m3u =
        "#EXTM3U\n#EXTINF:0,a\nsong.mp3\n#EXTINF:0,b\nfolder.mp3\n"
        "#EXTINF:0,c\npipe.mp3\n#EXTINF:0,d\nnotes.txt\n#EXTINF:0,e\ngone.mp3\n"
        "#EXTINF:0,f\n/dev/null\n#EXTINF:0,g\nhttp://stream\n";
    QFile file(dir.filePath(u"list.m3u"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(m3u);
    file.close();

    const PlaylistFiles::Loaded loaded = PlaylistFiles::load(file.fileName());
    const QList<Audio>& audios = loaded.audios;
    EXPECT_EQ(loaded.missing.size(), 5);
    ASSERT_EQ(audios.size(), 2);
    EXPECT_EQ(audios[0].path(), song);
    // The title in the file's own tag wins over the "a" from the playlist. The stream has no tag
    // to read, so it keeps "g".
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

// Playlists as other players write them, beside a copy of the folder they name.
TEST(PlaylistParsing, FilesFromOtherProgramsTable) {
    QTemporaryDir dir;
    const QString album = dir.filePath(u"Harbour Lights"_s);
    ASSERT_TRUE(QDir().mkpath(album));
    const QString first =
        AudioFixtures::write(album, u"01 Evening Tide"_s, FixtureFormat::mp3, {.title = u"Tide"_s});
    // The copies carry the same tag as the first song, so the files can only be told apart by
    // name, which is what the table compares.
    ASSERT_TRUE(QFile::copy(first, album + u"/02 Low Water.mp3"_s));
    ASSERT_TRUE(QFile::copy(first, album + u"/03 Don’t Drift.mp3"_s));

    const struct {
        const char* file;
        QStringList found;  // file names, or the URL of a stream
        qsizetype missing;
    } cases[] = {
        {"player_options.m3u8", {u"01 Evening Tide.mp3"_s, u"02 Low Water.mp3"_s}, 0},
        {"grouped.m3u", {u"01 Evening Tide.mp3"_s, u"02 Low Water.mp3"_s}, 0},
        {"windows.m3u", {u"03 Don’t Drift.mp3"_s, u"02 Low Water.mp3"_s}, 0},
        {"plain_list.m3u", {u"01 Evening Tide.mp3"_s, u"02 Low Water.mp3"_s}, 1},
        {"version2.pls",
         {u"01 Evening Tide.mp3"_s, u"03 Don’t Drift.mp3"_s,
          u"http://stream.example.org:8000/calm"_s},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        // QFile::copy doesn't overwrite, so an earlier file of that name has to go first. The
        // playlist is put beside the album because relative entries are resolved from the
        // playlist's own folder.
        QFile::remove(dir.filePath(name));
        ASSERT_TRUE(QFile::copy(
            QFileInfo(QStringLiteral(__FILE__)).dir().filePath(u"fixtures"_s) + u'/' + name,
            dir.filePath(name)));
        const PlaylistFiles::Loaded loaded = PlaylistFiles::load(dir.filePath(name));
        QStringList found;
        for (const Audio& a : loaded.audios)
            found.append(a.url() ? *a.url() : QFileInfo(a.path().value_or(QString())).fileName());
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(loaded.missing.size(), c.missing);
    }
    // The PLS titles came through Windows-1252 too.
    const PlaylistFiles::Loaded pls = PlaylistFiles::load(dir.filePath(u"version2.pls"_s));
    // Entry 2 is the stream, whose title comes from the playlist; the local songs show their tag
    // instead. To see a local entry's playlist title, the next step parses the bytes without
    // loading the songs.
    EXPECT_EQ(pls.audios.value(2).title(), u"Calm Radio"_s);
    const QList<PlaylistEntry> entries =
        PlaylistFiles::parsePls(contentFixture(u"version2.pls"_s), dir.path());
    // The curly apostrophe is 0x92 in Windows-1252 but a control character in Latin-1, so this
    // title tells the two encodings apart.
    EXPECT_EQ(entries.value(1).title, u"The Sample Quartet - Don’t Drift"_s);

    // A file with nothing in it is named as such, not an empty draft.
    QFile empty(dir.filePath(u"empty.m3u"_s));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // A header and a title without a location produce no entry, so the list is empty although the
    // file is not.
    empty.write("#EXTM3U\n#EXTINF:1,nothing follows\n");
    empty.close();
    try {
        PlaylistFiles::load(empty.fileName());
        // Reached only if load returns: without it, a load that gave an empty list would let the
        // test pass.
        ADD_FAILURE() << "no failure";
    } catch (const CustomContentException& e) {
        EXPECT_EQ(e.message(), u"No entry found"_s);
    }
}

}  // namespace
