/*
 * Checks the mapping between page ids and URL locations. Known pages have fixed paths, and any
 * other id travels percent-encoded in the id query of /page. The first test needs both directions
 * to agree, while the second covers locations that are only ever read.
 */
#include "common/navigation/page_ids.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Serves both tests: in the second, location is the input and pageId the expected result.
struct EncodingCase {
    QString pageId;
    QString location;
};

TEST(PageIdsTest, EncodesAndDecodesBothWays) {
    // A space is written as +, so a real plus must become %2B or it would be read back as a space.
    // Other characters are encoded by UTF-8 byte: ö gives %C3%B6.
    const QList<EncodingCase> cases{
        {u"searchPageId"_s, u"/search"_s},
        {u"localAudio"_s, u"/localAudio"_s},
        {u"radio"_s, u"/radio"_s},
        {u"podcasts"_s, u"/podcasts"_s},
        {u"likedAudios"_s, u"/likedAudios"_s},
        {u"settings"_s, u"/settings"_s},
        {u"newCustomContent"_s, u"/customContent"_s},
        {u"rock & roll"_s, u"/page?id=rock+%26+roll"_s},
        {u"1+1=2"_s, u"/page?id=1%2B1%3D2"_s},
        {u"Björk"_s, u"/page?id=Bj%C3%B6rk"_s},
        {u"日本"_s, u"/page?id=%E6%97%A5%E6%9C%AC"_s},
        {u"a-b.c_d~e"_s, u"/page?id=a-b.c_d~e"_s},
        {u"https://x.org/feed?a=1&b=2"_s, u"/page?id=https%3A%2F%2Fx.org%2Ffeed%3Fa%3D1%26b%3D2"_s},
        {u"42"_s, u"/page?id=42"_s},
        {u"100%"_s, u"/page?id=100%25"_s},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.pageId.toStdString());
        EXPECT_EQ(locationForPageId(c.pageId), c.location);
        EXPECT_EQ(pageIdForLocation(c.location), c.pageId);
    }
}

TEST(PageIdsTest, ReadsAnyLocation) {
    // An unknown path still yields its id, and searchPageId is the fallback when there is none.
    const QList<EncodingCase> cases{
        {u"searchPageId"_s, u"/elsewhere"_s},
        {u"x"_s, u"/elsewhere?id=x"_s},
        {u"x"_s, u"/elsewhere?a=1&id=x&b=2"_s},
        {u"searchPageId"_s, u"/page"_s},
        {u"searchPageId"_s, u"/page?name=x"_s},
        {u"radio"_s, u"/radio?id=x"_s},  // a fixed path wins over the query
        {u"a b"_s, u"/page?id=a%20b"_s},
        {u"a b"_s, u"/page?id=a b"_s},
        {u"x"_s, u"/page?id=x#top"_s},
        {u""_s, u"/page?id="_s},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        EXPECT_EQ(pageIdForLocation(c.location), c.pageId);
    }
}

}  // namespace
