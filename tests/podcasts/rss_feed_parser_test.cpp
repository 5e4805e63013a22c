#include "podcasts/service/rss_feed_parser.h"
#include "podcasts/data/podcast_failed_exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(RssFeedParserTest, DurationForms) {
    const std::pair<QString, std::optional<std::chrono::microseconds>> cases[] = {
        {u"1:02:03"_s, 3723s},     {u"62:03"_s, 3723s},          {u"3723"_s, 3723s},
        {u"3723.5"_s, 3723500ms},  {u" 0:00:07 "_s, 7s},         {u""_s, std::nullopt},
        {u"soon"_s, std::nullopt}, {u"1:2:3:4"_s, std::nullopt}, {u"10:75"_s, std::nullopt},
        {u"-5"_s, std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RssFeedParser::parseDuration(text), expected) << text.toStdString();
}

TEST(RssFeedParserTest, DatesWithNumericNamedOrNoZone) {
    const QDateTime nineUtc(QDate(2024, 3, 7), QTime(9, 5), Qt::UTC);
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
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RssFeedParser::parseDate(text), expected) << text.toStdString();
}

TEST(RssFeedParserTest, ReadsChannelAndItemsAndFallsBack) {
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
    EXPECT_EQ(loaded.feed.url, u"https://f.test/rss"_s);
    EXPECT_EQ(loaded.feed.title, u"Show & Tell"_s);
    EXPECT_EQ(loaded.feed.copyright, u"2024 Someone"_s);
    EXPECT_EQ(loaded.feed.image, u"https://img.test/plain.png"_s);
    EXPECT_EQ(loaded.feed.description, u"Summary"_s);
    ASSERT_EQ(loaded.episodes.size(), 2);
    EXPECT_EQ(loaded.episodes[0].description, u"Sum A"_s);
    EXPECT_EQ(loaded.episodes[0].imageUrl, u"https://img.test/a.png"_s);
    EXPECT_EQ(loaded.episodes[0].duration, std::nullopt);
    EXPECT_EQ(loaded.episodes[0].publicationDate, std::nullopt);
    EXPECT_EQ(loaded.episodes[1].contentUrl, std::nullopt);  // an empty enclosure is none
}

// Feeds write HTML's named references undeclared, old and new names alike.
TEST(RssFeedParserTest, ReadsHtmlNamedReferences) {
    const QByteArray feed =
        "<rss><channel><title>Caf&eacute; &starf; &Afr;&fjlig;</title>"
        "<item><title>&LT;b&GT; &AMP; &hellip;</title></item></channel></rss>";
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://f.test/rss"_s);
    EXPECT_EQ(loaded.feed.title, u"Caf\u00E9 \u2605 \U0001D504fj"_s);
    ASSERT_EQ(loaded.episodes.size(), 1);
    EXPECT_EQ(loaded.episodes[0].title, u"<b> & \u2026"_s);
}

TEST(RssFeedParserTest, RefusesWhatIsNotAnRssFeed) {
    const QByteArray external = R"(<?xml version="1.0"?>
<!DOCTYPE rss [<!ENTITY x SYSTEM "file:///etc/passwd">]><rss><channel><title>&x;</title></channel></rss>)";
    const QByteArray cases[] = {
        "",
        "<rss><channel><title>open",
        "<html><body/></html>",
        QByteArray(RssFeedParser::maxBytes + 1, ' '),
    };
    for (const QByteArray& body : cases) {
        try {
            RssFeedParser::parse(body, u"https://f.test/rss"_s);
            ADD_FAILURE() << "parsed: " << body.left(60).constData();
        } catch (const PodcastFailedException& e) {
            EXPECT_EQ(e.kind(), PodcastFailedException::Kind::parse);
        }
    }
    // An external entity is never fetched: it stays unresolved.
    const LoadedFeed loaded = RssFeedParser::parse(external, u"https://f.test/rss"_s);
    EXPECT_FALSE(loaded.feed.title.value_or(QString()).contains(u"root"_s));
}

}  // namespace
