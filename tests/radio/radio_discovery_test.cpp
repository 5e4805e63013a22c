/*
 * Drives connectToServer of the radio service against a fake DNS-over-HTTPS resolver on loopback.
 * A test installs the resolver's answers, makes the service, then checks the host the future
 * gives, the list in knownHosts and the requests the resolver recorded. Time is the fixture's
 * manual clock, so the timeout comes when a test advances it and not by waiting.
 */
#include "radio_test_util.h"

#include "radio/data/find_radio_browser_hosts_timeout_exception.h"
#include "radio/data/look_up_radio_browser_hosts_exception.h"
#include "radio/data/radio_browser_server_unavailable_exception.h"

namespace {

using Discovery = RadioTest;

TEST_F(Discovery, AsksForAThenPtrAndKeepsNamesWithoutTheFinalDot) {
    // "info." inside a name must survive: only the root dot goes.
    serveHosts({u"de1.info.directory.test"_s, u"nl1.directory.info"_s});
    auto& radio = makeService();

    const QString chosen = radioSync(radio.connectToServer());

    EXPECT_EQ(radio.knownHosts(),
              (QStringList{u"de1.info.directory.test"_s, u"nl1.directory.info"_s}));
    // Either host may be picked, so membership is checked instead of a fixed name.
    EXPECT_TRUE(radio.knownHosts().contains(chosen));
    const auto requests = resolver->requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].target, u"/dns-query?name=all.api.directory.test&type=1&dnssec=false"_s);
    // A PTR name lists the address octets in reverse, last one first. One A query and one PTR
    // query for each of the two addresses make up the three requests.
    EXPECT_EQ(requests[1].target, u"/dns-query?name=1.0.0.127.in-addr.arpa&type=12"_s);
    EXPECT_EQ(requests[2].target, u"/dns-query?name=2.0.0.127.in-addr.arpa&type=12"_s);
    for (const auto& r : requests) EXPECT_EQ(r.header("Accept"), "application/dns-json");

    // Connected: the exclusion set is not consulted and nothing is asked again.
    EXPECT_EQ(radioSync(radio.connectToServer({chosen})), chosen);
    EXPECT_EQ(resolver->requestCount(), 3);
}

// An answer without records has an error of its own, unlike a failed lookup, and is not kept:
// knownHosts stays empty and the same service asks again.
TEST_F(Discovery, AnEmptyAnswerIsAskedAgainByTheNextCall) {
    resolver->setFallback(
        [](const LoopbackRequest&) { return LoopbackResponse::json(R"({"Status":3})"); });
    auto& radio = makeService();

    EXPECT_EQ(radioFailure<RadioBrowserServerUnavailableException>(radio.connectToServer()),
              u"RadioBrowser server is unavailable"_s);
    EXPECT_TRUE(radio.knownHosts().isEmpty());

    serveHosts({u"at1.directory.test"_s});
    EXPECT_EQ(radioSync(radio.connectToServer()), u"at1.directory.test"_s);
    EXPECT_EQ(resolver->requestsTo(u"/dns-query"_s).size(), 3);  // A, A again, PTR
}

TEST_F(Discovery, ResolverFailuresEndInTheLookUpError) {
    const QString text =
        u"Can not lookup any Radio Browser hosts, are you connected to the internet?"_s;
    // The first answer is well-formed JSON, so its status 500 alone has to make the lookup fail;
    // the others break at parsing and at the connection.
    const LoopbackResponse answers[] = {
        LoopbackResponse::json(R"({"Answer":[]})", 500),
        LoopbackResponse::text("<html>busy</html>"),
        LoopbackResponse::dropConnection(),
    };
    for (const auto& answer : answers) {
        resolver->clearRequests();
        // Captured by value, since the resolver outlives this array.
        resolver->setFallback([answer](const LoopbackRequest&) { return answer; });
        auto& radio = makeService();
        EXPECT_EQ(radioFailure<LookUpRadioBrowserHostsException>(radio.connectToServer()), text);
        EXPECT_TRUE(radio.knownHosts().isEmpty());
    }
}

TEST_F(Discovery, TimesOutAfterFifteenSecondsAndLooksAgainLater) {
    resolver->setFallback([](const LoopbackRequest&) { return LoopbackResponse::stallForever(); });
    auto& radio = makeService();

    auto connecting = startFuture(radio.connectToServer());
    // The clock may move once the request is out; 14999 ms + 1 ms then lands exactly on the 15 s
    // limit.
    ASSERT_TRUE(resolver->waitForRequests(1));
    clock.advance(14999ms);
    EXPECT_FALSE(connecting.isCompleted());
    clock.advance(1ms);
    EXPECT_EQ(
        radioFailure<FindRadioBrowserHostsTimeoutException>(radioAwait(connecting)),
        u"Finding Radio Browser hosts takes longer than usual. Are you connected to the internet? "
        u"If yes, this might be a server issue."_s);

    // The stalled lookup is dropped; the next call asks again.
    serveHosts({u"at1.directory.test"_s});
    EXPECT_EQ(radioSync(radio.connectToServer()), u"at1.directory.test"_s);
}

TEST_F(Discovery, ConcurrentFirstCallsShareOneLookupAndOneHost) {
    serveHosts({u"a.directory.test"_s, u"b.directory.test"_s, u"c.directory.test"_s});
    auto& radio = makeService();

    // Both start before either is awaited, so the second call meets a lookup still under way.
    // Separate lookups for three hosts could cost 2 x (1 + 3) = 8 requests instead of 4.
    auto first = startFuture(radio.connectToServer());
    auto second = startFuture(radio.connectToServer());
    const QString one = radioSync(radioAwait(first));
    const QString two = radioSync(radioAwait(second));

    EXPECT_EQ(one, two);
    EXPECT_EQ(resolver->requests().first().queryItems().queryItemValue(u"type"_s), u"1"_s);
    EXPECT_EQ(resolver->requestCount(), 4);  // one A, three PTR
    EXPECT_EQ(radio.knownHosts().size(), 3);
}

}  // namespace
