/*
 * Hands literal RSS to the parser's static functions and compares the feed and episodes that come
 * back; nothing is shared between tests. Single values are checked through tables of text and
 * expected result, where an unreadable value gives no value and no exception. Whole feeds go
 * through parse, which throws when the body is not a usable RSS feed. The last test holds
 * parseInParts against parse: it may decline a feed, but what it returns must equal the single
 * pass.
 */
#include "podcasts/service/rss_feed_parser.h"
#include "podcasts/data/podcast_failed_exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(RssFeedParserTest, DurationForms) {
    // Fields count from the right: 1:02:03 is 3600 + 120 + 3 = 3723 seconds, and 62:03 is 3720 +
    // 3, so the leading field may pass 59. A later one may not, which refuses 10:75. Blanks around
    // the text are ignored and a fraction of a second is kept; four fields, a sign or words give
    // no value.
    const std::pair<QString, std::optional<std::chrono::microseconds>> cases[] = {
        {u"1:02:03"_s, 3723s},     {u"62:03"_s, 3723s},          {u"3723"_s, 3723s},
        {u"3723.5"_s, 3723500ms},  {u" 0:00:07 "_s, 7s},         {u""_s, std::nullopt},
        {u"soon"_s, std::nullopt}, {u"1:2:3:4"_s, std::nullopt}, {u"10:75"_s, std::nullopt},
        {u"-5"_s, std::nullopt},
    };
    // The streamed text names the row that failed, as the rows share one assertion.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RssFeedParser::parseDuration(text), expected) << text.toStdString();
}

TEST(RssFeedParserTest, DatesWithNumericNamedOrNoZone) {
    // 09:05 UTC is the moment the zone rows are measured against: 10:05 at +0100 and 04:05 EST,
    // five hours behind UTC, both name it. PDT is seven hours behind, so 01:05 PDT is 08:05 UTC,
    // an hour earlier.
    const QDateTime nineUtc(QDate(2024, 3, 7), QTime(9, 5), Qt::UTC);
    // A missing zone and an unknown one differ: the first is read as UTC, the second makes the
    // date unreadable. Weekday and seconds may be left out, but a day the month lacks is refused.
    const std::pair<QString, std::optional<QDateTime>> cases[] = {
        {u"Thu, 07 Mar 2024 09:05:00 GMT"_s, nineUtc},
        {u"Thu, 07 Mar 2024 10:05:00 +0100"_s, nineUtc},
        {u"Thu, 07 Mar 2024 04:05:00 EST"_s, nineUtc},
        {u"Thu, 07 Mar 2024 01:05:00 PDT"_s, nineUtc.addSecs(-3600)},
        {u"7 Mar 2024 09:05 Z"_s, nineUtc},
        {u"Thu, 07 Mar 2024 09:05:00"_s, nineUtc},  // no zone: read as UTC
        {u"2024-03-07T09:05:00Z"_s, nineUtc},
        {u"Thu, 07 Mar 2024 09:05:00 XYZ"_s, std::nullopt},
        {u"Thu, 31 Feb 2024 09:05:00 GMT"_s, std::nullopt},
        {u"yesterday"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    // QDateTime compares moments in time, so a result kept in another zone would still be equal.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RssFeedParser::parseDate(text), expected) << text.toStdString();
}

TEST(RssFeedParserTest, ReadsChannelAndItemsAndFallsBack) {
    // Leaves out the preferred elements: no description, no itunes:image in the channel and no
    // dates, so each expected value shows what is used in their place or that none is.
    const QByteArray feed = R"(<rss xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel><title>Show &amp; Tell</title><copyright>2024 Someone</copyright>
<image><url>https://img.test/plain.png</url></image>
<itunes:summary>Summary</itunes:summary>
<item><title>A</title><itunes:summary>Sum A</itunes:summary>
<enclosure url="https://m.test/a.mp3"/><itunes:image href="https://img.test/a.png"/>
<itunes:duration>garbage</itunes:duration></item>
<item><title>B</title><enclosure url=""/></item>
</channel></rss>)";
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://f.test/rss"_s);
    // The address is the one passed in; the body does not mention it.
    EXPECT_EQ(loaded.feed.url, u"https://f.test/rss"_s);
    EXPECT_EQ(loaded.feed.title, u"Show & Tell"_s);
    EXPECT_EQ(loaded.feed.copyright, u"2024 Someone"_s);
    EXPECT_EQ(loaded.feed.image, u"https://img.test/plain.png"_s);
    EXPECT_EQ(loaded.feed.description, u"Summary"_s);
    // Asserted before indexing, since a shorter list would make the accesses below invalid. B
    // counts although it has nothing to play.
    ASSERT_EQ(loaded.episodes.size(), 2);
    EXPECT_EQ(loaded.episodes[0].description, u"Sum A"_s);
    EXPECT_EQ(loaded.episodes[0].imageUrl, u"https://img.test/a.png"_s);
    // An unreadable duration costs the item its duration and nothing else.
    EXPECT_EQ(loaded.episodes[0].duration, std::nullopt);
    EXPECT_EQ(loaded.episodes[0].publicationDate, std::nullopt);
    EXPECT_EQ(loaded.episodes[1].contentUrl, std::nullopt);  // an empty enclosure is none
}

// Names and titles enter decoded once: references a feed escaped once more than XML needs are
// decoded, angle brackets are text. Descriptions stay HTML.
TEST(RssFeedParserTest, NamesAndTitlesAreDecodedOnceAndKeepTheirAngleBrackets) {
    // In the title, &amp;amp; becomes &amp; when the XML is read and & when the parser decodes it
    // once more, while &lt;templates&gt; becomes <templates> and is not stripped as a tag. Inside
    // CDATA the XML reader decodes nothing, so &#8211; is left to the parser's own step.
    const QByteArray feed = R"(<rss xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel><title>C++ &lt;templates&gt; &amp;amp; Tom &amp; Jerry</title>
<itunes:author>Crew &amp;amp; Co &lt;b&gt;</itunes:author>
<description>&lt;p&gt;Tom &amp;amp; Jerry&lt;/p&gt;</description>
<item><title><![CDATA[Episode &#8211; <live> & loud]]></title><enclosure url="https://m.test/a.mp3?a=1&amp;b=2"/>
<description><![CDATA[<p>&amp; more</p>]]></description></item>
</channel></rss>)";
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://f.test/rss"_s);
    EXPECT_EQ(loaded.feed.title, u"C++ <templates> & Tom & Jerry"_s);
    EXPECT_EQ(loaded.feed.copyright, u"Crew & Co <b>"_s);
    // Decoded by the XML reader alone: the remaining &amp; belongs to the HTML of the description.
    EXPECT_EQ(loaded.feed.description, u"<p>Tom &amp; Jerry</p>"_s);
    ASSERT_EQ(loaded.episodes.size(), 1);
    EXPECT_EQ(loaded.episodes[0].title, u"Episode \u2013 <live> & loud"_s);
    EXPECT_EQ(loaded.episodes[0].description, u"<p>&amp; more</p>"_s);
    // An address gets just the XML decoding; a second one could change its query.
    EXPECT_EQ(loaded.episodes[0].contentUrl, u"https://m.test/a.mp3?a=1&b=2"_s);
}

// Elements of other namespaces never replace the RSS title and description; iTunes' own fill
// in only where RSS has none.
TEST(RssFeedParserTest, TheRssTitleAndDescriptionWinOverOtherNamespaces) {
    // The foreign elements follow the RSS ones, so a parser that went by local names and let the
    // last one win would return the iTunes or Google Play texts. The second item has no RSS title,
    // which is where the iTunes title may step in.
    const QByteArray feed = R"(<rss xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"
 xmlns:media="http://search.yahoo.com/mrss/" xmlns:googleplay="http://www.google.com/schemas/play-podcasts/1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/">
<channel><title>Show</title><media:title>Media show</media:title><itunes:title>iTunes show</itunes:title>
<description>About</description><googleplay:description>Play about</googleplay:description>
<copyright>Crew</copyright><dc:copyright>Other</dc:copyright>
<item><title>One</title><media:title>Media one</media:title><itunes:title>iTunes one</itunes:title>
<description>Notes</description><googleplay:description>Play notes</googleplay:description>
<enclosure url="https://m.test/1.mp3"/><media:enclosure url="https://m.test/other.mp3"/></item>
<item><itunes:title>iTunes two</itunes:title><enclosure url="https://m.test/2.mp3"/></item>
</channel></rss>)";
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://f.test/rss"_s);
    EXPECT_EQ(loaded.feed.title, u"Show"_s);
    EXPECT_EQ(loaded.feed.description, u"About"_s);
    EXPECT_EQ(loaded.feed.copyright, u"Crew"_s);
    ASSERT_EQ(loaded.episodes.size(), 2);
    EXPECT_EQ(loaded.episodes[0].title, u"One"_s);
    EXPECT_EQ(loaded.episodes[0].description, u"Notes"_s);
    // The media enclosure comes second and must not replace the address either.
    EXPECT_EQ(loaded.episodes[0].contentUrl, u"https://m.test/1.mp3"_s);
    EXPECT_EQ(loaded.episodes[1].title, u"iTunes two"_s);
}

// Every address resolves against the feed's base: the address it was read from after
// redirects, then each xml:base around it. Absolute ones stay as written.
TEST(RssFeedParserTest, RelativeAddressesResolveAgainstTheFeedsBase) {
    // With /new/feed.xml as base, a bare name lands in /new/, a leading slash starts at the host,
    // and ../ climbs from /new/ to the root. A leading // takes just the scheme from the base. An
    // xml:base can be relative itself: season2/ becomes /new/season2/ before 4.mp3 is added.
    const QByteArray feed = R"(<rss xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel><itunes:image href="/cover.png"/><image><url>img/plain.png</url></image>
<item><enclosure url="/media/1.mp3"/><itunes:image href="../e1.png"/></item>
<item><enclosure url="2 b.mp3"/></item>
<item xml:base="https://cdn.test/show/"><enclosure url="3.mp3"/><itunes:image href="//img.test/3.png"/></item>
<item xml:base="season2/"><enclosure url="4.mp3"/></item>
<item><enclosure url="https://m.test/5%20a.mp3"/></item>
</channel></rss>)";
    // Found at /new/feed.xml after a redirect from /old/rss.
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://f.test/old/rss"_s,
                                                   QUrl(u"https://f.test/new/feed.xml"_s));
    // The feed keeps the address it was asked for, although the addresses inside it resolve
    // against the one it was found at.
    EXPECT_EQ(loaded.feed.url, u"https://f.test/old/rss"_s);
    // Of the two channel images the iTunes one is taken, even though the other is present.
    EXPECT_EQ(loaded.feed.image, u"https://f.test/cover.png"_s);
    ASSERT_EQ(loaded.episodes.size(), 5);
    // A blank is encoded as %20, while the %20 already present in the last address is not encoded
    // again to %2520.
    const QStringList expected = {
        u"https://f.test/media/1.mp3"_s, u"https://f.test/new/2%20b.mp3"_s,
        u"https://cdn.test/show/3.mp3"_s, u"https://f.test/new/season2/4.mp3"_s,
        u"https://m.test/5%20a.mp3"_s};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(loaded.episodes[i].contentUrl, expected[i]) << i;
    EXPECT_EQ(loaded.episodes[0].imageUrl, u"https://f.test/e1.png"_s);
    EXPECT_EQ(loaded.episodes[2].imageUrl, u"https://img.test/3.png"_s);

    // Without an itunes:image the channel image resolves too; without a final address the
    // feed's own address is the base.
    const QByteArray plain = R"(<rss><channel><image><url>img/plain.png</url></image>
<item><enclosure url="a.mp3"/></item></channel></rss>)";
    // Resolving drops the last segment of /old/rss, so relative addresses land in /old/.
    const LoadedFeed own = RssFeedParser::parse(plain, u"https://f.test/old/rss"_s);
    EXPECT_EQ(own.feed.image, u"https://f.test/old/img/plain.png"_s);
    EXPECT_EQ(own.episodes.at(0).contentUrl, u"https://f.test/old/a.mp3"_s);
}

// Feeds write HTML's named references undeclared, old and new names alike.
TEST(RssFeedParserTest, ReadsHtmlNamedReferences) {
    // XML itself defines five named references, so these would be undeclared without the parser's
    // help. Names are case-sensitive, so &LT; and &AMP; are entries apart from &lt; and &amp;.
    const QByteArray feed =
        "<rss><channel><title>Caf&eacute; &starf; &Afr;&fjlig;</title>"
        "<item><title>&LT;b&GT; &AMP; &hellip;</title></item></channel></rss>";
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://f.test/rss"_s);
    // &fjlig; stands for two letters, and &Afr; for a character beyond 16 bits, which takes two
    // QChars. The \U escape reads exactly eight digits, so the f after it is not swallowed.
    EXPECT_EQ(loaded.feed.title, u"Caf\u00E9 \u2605 \U0001D504fj"_s);
    ASSERT_EQ(loaded.episodes.size(), 1);
    EXPECT_EQ(loaded.episodes[0].title, u"<b> & \u2026"_s);
}

TEST(RssFeedParserTest, RefusesWhatIsNotAnRssFeed) {
    const QByteArray external = R"(<?xml version="1.0"?>
<!DOCTYPE rss [<!ENTITY x SYSTEM "file:///etc/passwd">]><rss><channel><title>&x;</title></channel></rss>)";
    // Nothing at all, XML that breaks off, well-formed XML with another root, and a body one byte
    // longer than maxBytes.
    const QByteArray cases[] = {
        "",
        "<rss><channel><title>open",
        "<html><body/></html>",
        QByteArray(RssFeedParser::maxBytes + 1, ' '),
    };
    for (const QByteArray& body : cases) {
        try {
            RssFeedParser::parse(body, u"https://f.test/rss"_s);
            // Reached when parse did not throw. The text is cut to 60 bytes because the last body
            // is as long as the limit.
            ADD_FAILURE() << "parsed: " << body.left(60).constData();
        } catch (const PodcastFailedException& e) {
            // The kind is checked too, since the same exception class also carries other failures.
            EXPECT_EQ(e.kind(), PodcastFailedException::Kind::parse);
        }
    }
    // An external entity is never fetched: it stays unresolved.
    const LoadedFeed loaded = RssFeedParser::parse(external, u"https://f.test/rss"_s);
    // The title may be absent or hold the unresolved reference; what it must not hold is text from
    // the named file.
    EXPECT_FALSE(loaded.feed.title.value_or(QString()).contains(u"root"_s));
}

}  // namespace

// A long feed is read in parts on the pool; every feed read so gives what one pass gives, and
// one that cannot be cut where items start is left to the single pass.
TEST(RssFeedParserTest, AFeedReadInPartsIsTheFeedReadWhole) {
    // Builds items numbered from..from+count-1, so the pieces joined below have no number twice.
    // The addresses are relative, which makes each part depend on the channel's xml:base. The
    // duration takes the last digit of the number, keeping its seconds at two digits, and extra
    // goes in before the closing tag.
    auto items = [](int from, int count, const QByteArray& extra = {}) {
        QByteArray xml;
        for (int i = from; i < from + count; ++i) {
            const QByteArray n = QByteArray::number(i);
            xml += "<item><title>Ep " + n + " &amp; &eacute;</title><enclosure url=\"e/" + n +
                   ".mp3\"/><pubDate>Tue, 05 Mar 2024 09:05:00 GMT</pubDate>"
                   "<itunes:duration>1:0" +
                   n.right(1) + "</itunes:duration>" + extra + "</item>\n";
        }
        return xml;
    };
    // Kept apart from the XML declaration, so that a case can put a document type or another
    // encoding in front of it.
    const QByteArray rss =
        R"(<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">)";
    const QByteArray root = R"(<?xml version="1.0" encoding="UTF-8"?>)" + rss;
    const QByteArray head = root + R"(<channel xml:base="https://cdn.test/show/"><title>Show</title>
<itunes:image href="art.png"/><description>About</description>)";
    const QByteArray tail = "</channel></rss>\n";
    struct Case {
        const char* what;
        QByteArray feed;
        // What parseInParts must do: cut means it returns a feed, whole that it returns none.
        enum { cut, whole, either } reading;  // either: by where the cuts fall
    };
    // The feeds to be read whole have something a part could not see alone: channel elements after
    // the items, a second channel, items inside another element, an entity declared at the top, or
    // an error in the text. In the Latin-1 feed the byte e9 is valid only under the declared
    // encoding, which each part has to keep.
    const Case cases[] = {
        {"plain", head + items(0, 9) + tail, Case::cut},
        {"items that close themselves, an element named like one",
         head + items(0, 3) + "<item/>\n<item />" + items(3, 4, "<items>x</items>") + tail,
         Case::cut},
        {"a comment holding an item", head + items(0, 4) + "<!-- <item> -->\n" + items(4, 4) + tail,
         Case::either},
        {"a CDATA section holding an item",
         head + items(0, 4, "<description><![CDATA[<p>see <item> and <item >]]></description>") +
             tail,
         Case::either},
        {"channel elements after the items",
         head + items(0, 6) + "<title>Late title</title><itunes:author>Late</itunes:author>" + tail,
         Case::whole},
        {"a second channel",
         head + items(0, 4) + "</channel><channel><title>Two</title>" + items(4, 3) + tail,
         Case::whole},
        {"items of another element",
         head + "<x:list xmlns:x=\"urn:x\">" + items(0, 6) + "</x:list>" + items(6, 3) + tail,
         Case::whole},
        {"a document type",
         "<!DOCTYPE rss [<!ENTITY who \"Someone\">]>" + rss + "<channel><title>&who;</title>" +
             items(0, 6) + tail,
         Case::whole},
        {"not well-formed", head + items(0, 6) + "<item><title>open" + tail, Case::whole},
        {"Latin-1",
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + rss +
             "<channel><title>Caf\xe9</title>" + items(0, 6) + tail,
         Case::cut},
    };
    for (const Case& c : cases) {
        // Stays empty when the single pass refuses the feed. A feed returned in parts would then
        // fail the comparison below.
        std::optional<LoadedFeed> whole;
        try {
            whole = RssFeedParser::parse(c.feed, u"https://f.test/rss"_s);
        } catch (const PodcastFailedException&) {
        }
        // Different numbers of parts move the cuts, so they meet different places in the same
        // text.
        for (int parts : {2, 3, 5}) {
            const auto inParts =
                RssFeedParser::parseInParts(c.feed, u"https://f.test/rss"_s, QUrl(), parts);
            if (c.reading != Case::either)
                EXPECT_EQ(inParts.has_value(), c.reading == Case::cut)
                    << c.what << ", parts: " << parts;
            if (inParts) EXPECT_EQ(inParts, whole) << c.what << ", parts: " << parts;
        }
    }
}
