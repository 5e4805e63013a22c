/*
 * Checks how the radio service picks a station similar to a given one, and the tag rule behind
 * that choice. The table test runs its cases against one service and one loopback directory
 * server. Before a case the server gets a new answer and an empty request log, so the case can
 * check both the station found and the tag searches spent on it. The second test calls the static
 * rule directly, with no fixture or server.
 */
#include "radio_test_util.h"

namespace {

using SimilarStation = RadioTest;

// The server answers every tag search with the same stations; the station asked about has
// the uuid "self".
TEST_F(SimilarStation, PassesAndMatchesTable) {
    struct Case {
        const char* what;
        QString tags;
        QList<QJsonObject> answer;
        std::optional<QString> found;
        // Expected tag searches. A pass that yields a match ends the search: with four kept tags a
        // match costs 1 request and no match costs 4, while eight tags without a match stop at 5.
        int requests;
    };
    // The station itself shares rock but must be skipped, and x shares nothing with the tags it is
    // used with, so these cases use up their passes without a match.
    const QList<QJsonObject> nothingSimilar{radioStation(u"self"_s, u"rock"_s),
                                            radioStation(u"x"_s, u"pop"_s)};
    const Case cases[] = {
        {"no kept tag: no request", u"1live,80s"_s, nothingSimilar, std::nullopt, 0},
        {"no tags: no request", u""_s, nothingSimilar, std::nullopt, 0},
        {"one tag, only itself found",
         u"rock"_s,
         {radioStation(u"self"_s, u"rock"_s)},
         std::nullopt,
         1},
        {"one kept tag among numbered ones: one pass", u"rock,80s,90s"_s, nothingSimilar,
         std::nullopt, 1},
        {"a tag twice is searched once", u"rock,rock"_s, nothingSimilar, std::nullopt, 1},
        {"the last similar one wins",
         u"rock"_s,
         {radioStation(u"a"_s, u"rock,pop"_s), radioStation(u"b"_s, u"metal,rock"_s),
          radioStation(u"c"_s, u"pop"_s)},
         u"b"_s,
         1},
        {"4 kept tags: 2 shared accepted, 1 shared rejected",
         u"rock,pop,jazz,blues"_s,
         {radioStation(u"two"_s, u"jazz,pop"_s), radioStation(u"one"_s, u"rock,80s"_s)},
         u"two"_s,
         1},
        {"4 kept tags: the one sharing 1 alone is no match",
         u"rock,pop,jazz,blues"_s,
         {radioStation(u"one"_s, u"rock,80s"_s)},
         std::nullopt,
         4},
        {"the candidate's Rock is not rock",
         u"rock"_s,
         {radioStation(u"cap"_s, u"Rock"_s)},
         std::nullopt,
         1},
        {"the station's side is folded and trimmed",
         u" Rock "_s,
         {radioStation(u"low"_s, u"rock"_s)},
         u"low"_s,
         1},
        {"at most five passes", u"a,b,c,d,e,f,g,h"_s, nothingSimilar, std::nullopt, 5},
    };
    serveHosts({u"de1.directory.test"_s});
    auto& radio = makeService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray body = radioStations(c.answer);
        // The body is captured by value because the handler stays installed after this iteration's
        // local is gone.
        host(0).setFallback(
            [body](const LoopbackRequest&) { return LoopbackResponse::json(body); });
        host(0).clearRequests();

        const auto found = radioSync(radio.findSimilarStation(radioAudio(u"self"_s, c.tags)));

        EXPECT_EQ(found ? found->uuid() : std::nullopt, c.found);
        ASSERT_EQ(host(0).requestCount(), c.requests);
        QStringList searched;
        for (const auto& r : host(0).requests()) {
            EXPECT_TRUE(r.path().startsWith(u"/json/stations/bytag/"_s));
            EXPECT_EQ(r.queryItems().queryItemValue(u"limit"_s), u"300"_s);
            EXPECT_FALSE(searched.contains(r.path()));
            searched.append(r.path());
        }
    }
    // Only the stations with kept tags needed a server.
    EXPECT_EQ(resolver->requestsTo(u"/dns-query"_s).size(), 2);
}

// Both helpers take the first n tags of one sequence (ta, tb, ...), so sharing(n) has exactly n
// tags in common with a longer station. Up to 3 kept tags 1 shared tag is enough, 4 to 10 need 2,
// and 11 need 3.
TEST(SimilarStationRule, ThresholdGrowsWithTheStationsKeptTags) {
    const auto station = [](int n) {
        QStringList t;
        for (int i = 0; i < n; ++i) t.append(u"t"_s + QChar(u'a' + i));
        return t;
    };
    const auto sharing = [](int n) {
        QStringList t;
        for (int i = 0; i < n; ++i) t.append(u"t"_s + QChar(u'a' + i));
        return radioAudio(u"c"_s, t.join(u','));
    };
    EXPECT_TRUE(RadioService::isSimilar(station(3), sharing(1)));
    EXPECT_FALSE(RadioService::isSimilar(station(4), sharing(1)));
    EXPECT_TRUE(RadioService::isSimilar(station(10), sharing(2)));
    EXPECT_FALSE(RadioService::isSimilar(station(11), sharing(2)));
    EXPECT_TRUE(RadioService::isSimilar(station(11), sharing(3)));
    EXPECT_FALSE(RadioService::isKeptTag(u""_s));
    EXPECT_FALSE(RadioService::isKeptTag(u"1live"_s));
    EXPECT_TRUE(RadioService::isKeptTag(u"drum & bass"_s));
}

}  // namespace
