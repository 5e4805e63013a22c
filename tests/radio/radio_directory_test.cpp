/*
 * Checks how the radio service turns calls into requests, reads the answers and deals with failing
 * servers, mostly by counting requests on loopback servers. Each test sets up its servers and
 * their answers before it makes the service. Two kinds of failure are kept apart: an unreadable
 * answer is tried again, on another host if there is one, while a network failure, a time-out or a
 * value of the wrong type ends the call at once. The last test maps the resulting exceptions to
 * the messages shown to users.
 */
#include "radio_test_util.h"

#include "radio/data/load_tags_failed_exception.h"
#include "radio/data/radio_browser_server_unavailable_exception.h"
#include "radio/data/radio_format_exception.h"
#include "radio/data/radio_network_exception.h"
#include "radio/data/radio_type_exception.h"
#include "radio/service/radio_directory_connection.h"

#include <atomic>

namespace {

class Directory : public RadioTest {
protected:
    // One server answering every request with `body`.
    RadioService& oneHost(QByteArray body = "[]") {
        // Servers come first and the service last, so the service finds them. The handler keeps
        // its own copy of the body, because it answers long after this call.
        serveHosts({u"de1.directory.test"_s});
        host(0).setFallback(
            [body](const LoopbackRequest&) { return LoopbackResponse::json(body); });
        return makeService();
    }
};

TEST_F(Directory, SearchSendsOneRequestWithEncodedTermAndCappedLimit) {
    auto& radio = oneHost();
    // The limit is last in the query, so each row just appends the number it expects.
    const QString list = u"?order=stationcount&hidebroken=true&limit="_s;
    struct Case {
        int limit;
        std::optional<QString> name, country, tag, language;
        QString target;  // "" for no request
    };
    // Limits above 300 are sent as 300. An empty text counts as absent, so an empty name leaves
    // the tag to decide, while a given name wins over a tag. Terms are encoded as UTF-8: ô becomes
    // %C3%B4, and the slash of AC/DC becomes %2F so that it does not split the path.
    const Case cases[] = {
        {64, u"rock"_s, {}, {}, {}, u"/json/stations/byname/rock"_s + list + u"64"_s},
        {300, u"rock"_s, {}, {}, {}, u"/json/stations/byname/rock"_s + list + u"300"_s},
        {301, u"rock"_s, {}, {}, {}, u"/json/stations/byname/rock"_s + list + u"300"_s},
        {500, u"rock"_s, {}, {}, {}, u"/json/stations/byname/rock"_s + list + u"300"_s},
        {20, u""_s, {}, u"jazz"_s, {}, u"/json/stations/bytag/jazz"_s + list + u"20"_s},
        {20, u"rock"_s, {}, u"jazz"_s, {}, u"/json/stations/byname/rock"_s + list + u"20"_s},
        {20,
         {},
         u"Côte d'Ivoire"_s,
         {},
         {},
         u"/json/stations/bycountry/C%C3%B4te%20d%27Ivoire"_s + list + u"20"_s},
        {20, {}, {}, {}, u"german"_s, u"/json/stations/bylanguage/german"_s + list + u"20"_s},
        {20,
         u"AC/DC ?+#1%"_s,
         {},
         {},
         {},
         u"/json/stations/byname/AC%2FDC%20%3F%2B%231%25"_s + list + u"20"_s},
        {20, u""_s, u""_s, u""_s, u""_s, u""_s},
        {20, {}, {}, {}, {}, u""_s},
    };
    for (const Case& c : cases) {
        // Makes the count below that of this row alone.
        host(0).clearRequests();
        const auto found = radioSync(radio.search(c.limit, c.name, c.country, c.tag, c.language));
        EXPECT_TRUE(found.isEmpty());
        if (c.target.isEmpty()) {
            // Without a usable term the answer is empty and no server is asked.
            EXPECT_EQ(host(0).requestCount(), 0) << c.limit;
        } else {
            ASSERT_EQ(host(0).requestCount(), 1) << c.target.toStdString();
            EXPECT_EQ(host(0).requests()[0].target, c.target);
        }
    }
}

TEST_F(Directory, OtherRequestsEncodeTheirValuesAndKeepAnswerOrder) {
    auto& radio = oneHost(radioStations({radioStation(u"u1"_s), radioStation(u"u2"_s)}));

    // Two stations come back for one identifier, and the first is taken.
    const auto byUuid = radioSync(radio.getAudioByUUID(u"a b+c"_s, false));
    ASSERT_TRUE(byUuid);
    EXPECT_EQ(byUuid->uuid(), u"u1"_s);
    // A plus sign is sent as %2B, since many servers read a bare one in a query as a blank.
    EXPECT_EQ(host(0).requests().last().target, u"/json/stations/byuuid?uuids=a%20b%2Bc"_s);

    // The address is itself a value in the query: left bare, its & would end the parameter and c
    // would become another one.
    radioSync(radio.getAudioByUrl(u"http://x/a?b=1+2&c"_s));
    EXPECT_EQ(host(0).requests().last().target,
              u"/json/byurl?url=http%3A%2F%2Fx%2Fa%3Fb%3D1%2B2%26c"_s);

    radioSync(radio.clickStation(u"u/1"_s));
    EXPECT_EQ(host(0).requests().last().target, u"/json/url/u%2F1"_s);

    host(0).setFallback([](const LoopbackRequest&) {
        return LoopbackResponse::json(
            R"([{"name":"rock","stationcount":900},{"name":"pop","stationcount":12}])");
    });
    const auto tags = radioSync(radio.loadTags());
    // rock stays before pop, so the tags are not sorted by name on arrival.
    EXPECT_EQ(tags, (QList<RadioTagRecord>{{u"rock"_s, 900}, {u"pop"_s, 12}}));
    EXPECT_EQ(host(0).requests().last().target,
              u"/json/tags/?order=stationcount&reverse=true&hidebroken=true&limit=5000"_s);
}

TEST_F(Directory, AnswersAreReadStrictlyButNullIsAbsent) {
    using C = RadioDirectoryConnection;
    // format stands for text that is no JSON or whose top level is neither object nor list; type
    // for valid JSON holding a value of the wrong kind.
    enum Outcome { ok, format, type };
    const struct {
        QByteArray body;
        Outcome outcome;
        int count;
    } cases[] = {
        {"<html><body>502 Bad Gateway</body></html>", format, 0},
        {"", format, 0},
        {"[{\"stationuuid\":\"u\"}", format, 0},
        {"5", format, 0},
        {"\"text\"", format, 0},
        {R"({"stationuuid":"u"})", ok, 1},
        {R"([{"stationuuid":"u","bitrate":"128"}])", type, 0},
        {R"([{"stationuuid":"u","bitrate":128.5}])", type, 0},
        {R"([{"stationuuid":"u","tags":["a"]}])", type, 0},
        {R"([1])", type, 0},
        {R"([])", ok, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        switch (c.outcome) {
            case ok:
                EXPECT_EQ(C::parseStations(c.body).size(), c.count);
                break;
            case format:
                EXPECT_THROW(C::parseStations(c.body), RadioFormatException);
                break;
            case type:
                EXPECT_THROW(C::parseStations(c.body), RadioTypeException);
                break;
        }
    }

    const auto stations = C::parseStations(
        R"([{"stationuuid":"u","name":"  Radio One ","url_resolved":"http://s","homepage":null,)"
        R"("favicon":"http://f","tags":null,"language":"english","codec":"MP3","bitrate":null,"clickcount":42}])");
    ASSERT_EQ(stations.size(), 1);
    // Null is treated as a missing value and not as a wrong type: homepage and bitrate end up
    // without a value, tags as an empty text. The name loses the blanks around it.
    const Audio a = Audio::fromStation(stations[0]);
    EXPECT_EQ(a.uuid(), u"u"_s);
    EXPECT_EQ(a.title(), u"Radio One"_s);
    EXPECT_EQ(a.url(), u"http://s"_s);
    EXPECT_FALSE(a.website());
    EXPECT_EQ(a.imageUrl(), u"http://f"_s);
    EXPECT_EQ(a.radioTags(), u""_s);
    EXPECT_FALSE(a.bitRate());
    EXPECT_EQ(a.clicks(), 42);
}

// The first server to be asked answers with an error page, the other with stations.
TEST_F(Directory, AnUnreadableAnswerMovesTheCallToAnotherHostWhereTheNextCallStays) {
    serveHosts({u"a.directory.test"_s, u"b.directory.test"_s});
    // Index of the failing server, -1 until the first request. The test cannot know which server
    // is asked first, so the first one asked takes the role.
    auto broken = std::make_shared<std::atomic<int>>(-1);
    for (int i = 0; i < 2; ++i) {
        host(i).setFallback([broken, i](const LoopbackRequest&) {
            // Set anew for each request, because a failed exchange overwrites it with the index
            // already stored.
            int none = -1;
            // Succeeds just once: if server 1 is asked first, the value goes from -1 to 1 and
            // later attempts leave it there.
            broken->compare_exchange_strong(none, i);
            if (broken->load() == i)
                return LoopbackResponse::text("<html>maintenance</html>", 503, "text/html");
            return LoopbackResponse::json(radioStations({radioStation(u"s1"_s)}));
        });
    }
    auto& radio = makeService();

    const auto first = radioSync(radio.search(10, u"rock"_s));
    ASSERT_EQ(first.size(), 1);
    const int bad = broken->load();
    const int good = 1 - bad;
    // One failed request and one repeated elsewhere make up the first call.
    EXPECT_EQ(host(bad).requestCount(), 1);
    EXPECT_EQ(host(good).requestCount(), 1);

    radioSync(radio.search(10, u"pop"_s));
    // Unchanged, so the second call went straight to the server that had worked.
    EXPECT_EQ(host(bad).requestCount(), 1);
    EXPECT_EQ(host(good).requestCount(), 2);
}

TEST_F(Directory, OneBrokenHostGetsThreeAttemptsThenTheFormatErrorsText) {
    auto& radio = oneHost("<html>maintenance</html>");
    const QString text =
        radioFailure<RadioBrowserServerUnavailableException>(radio.search(10, u"rock"_s));
    // The exception names the last reason, which is the unreadable answer, and not merely that the
    // server is unavailable.
    EXPECT_TRUE(text.startsWith(u"FormatException: "_s)) << text.toStdString();
    // With no other host to turn to, the same one is asked again until three attempts are used up.
    EXPECT_EQ(host(0).requestCount(), 3);
}

TEST_F(Directory, AnEndlessBodyIsCutAndCountsAsUnreadable) {
    // Set before the service is made. The stream has no end, so this limit is what stops the
    // reading.
    maxBodyBytes = 4096;
    serveHosts({u"de1.directory.test"_s});
    // Sends 1024 bytes at a time: four chunks just fill the limit of 4096 and the fifth goes past
    // it.
    host(0).setFallback([](const LoopbackRequest&) {
        return LoopbackResponse::streamed(
            [](qint64) { return std::optional<QByteArray>(QByteArray(1024, '[')); }, 0ms,
            "application/json");
    });
    auto& radio = makeService();
    const QString text =
        radioFailure<RadioBrowserServerUnavailableException>(radio.search(10, u"rock"_s));
    EXPECT_TRUE(text.contains(u"larger than 4096 bytes"_s)) << text.toStdString();
    EXPECT_EQ(host(0).requestCount(), 3);
}

TEST_F(Directory, NetworkAndTypeErrorsFailAtOnce) {
    // The generator picks the first server: the refused one.
    pick = [](qsizetype) { return qsizetype(0); };
    serveHosts({u"gone.directory.test"_s, u"up.directory.test"_s}, {u"gone.directory.test"_s});
    host(0).setFallback([](const LoopbackRequest&) { return LoopbackResponse::json("[]"); });
    auto& radio = makeService();
    EXPECT_FALSE(radioFailure<RadioNetworkException>(radio.search(10, u"rock"_s)).isEmpty());
    // No request arrived at the other server, and the service still names the refused one as its
    // host.
    EXPECT_EQ(directoryRequests(), 0);
    EXPECT_EQ(radio.currentHost(), u"gone.directory.test"_s);
}

TEST_F(Directory, ATextBitrateFailsAtOnce) {
    serveHosts({u"a.directory.test"_s, u"b.directory.test"_s});
    // Both servers answer alike, because either may be asked first.
    for (int i = 0; i < 2; ++i) {
        host(i).setFallback([](const LoopbackRequest&) {
            return LoopbackResponse::json(R"([{"stationuuid":"u","bitrate":"128"}])");
        });
    }
    auto& radio = makeService();
    EXPECT_TRUE(
        radioFailure<RadioTypeException>(radio.search(10, u"rock"_s)).contains(u"bitrate"_s));
    // The answer is readable JSON of the wrong type, which is not tried again, unlike the error
    // page above.
    EXPECT_EQ(directoryRequests(), 1);
}

TEST_F(Directory, ASilentServerFailsAfterTheTransferTimeOutWithoutRetry) {
    serveHosts({u"a.directory.test"_s, u"b.directory.test"_s});
    for (int i = 0; i < 2; ++i) {
        host(i).setFallback(
            [](const LoopbackRequest&) { return LoopbackResponse::stallForever(); });
    }
    auto& radio = makeService();
    // Started without waiting, since the test has to move the clock while the call is pending.
    auto searching = startFuture(radio.search(10, u"rock"_s));
    // The clock may move only after the request is out; otherwise the time could pass before the
    // call has begun to wait.
    ASSERT_TRUE(waitUntil([&] { return directoryRequests() == 1; }, std::chrono::seconds(5)));
    // One millisecond short of 25 seconds the call must still be pending; the next step completes
    // the 25000.
    clock.advance(24999ms);
    EXPECT_FALSE(searching.isCompleted());
    clock.advance(1ms);
    // A retry would stall on the other server: fail instead of waiting for it.
    ASSERT_TRUE(waitUntil([&] { return searching.isCompleted(); }, std::chrono::seconds(5)))
        << directoryRequests();
    try {
        // Awaiting the finished call throws the failure it holds.
        radioSync(radioAwait(searching));
        ADD_FAILURE() << "no failure";
    } catch (const RadioNetworkException& e) {
        EXPECT_TRUE(e.timedOut());
    }
    EXPECT_EQ(directoryRequests(), 1);
}

TEST_F(Directory, TagsFailWithTheirOwnExceptionAfterFifteenSeconds) {
    serveHosts({u"a.directory.test"_s});
    host(0).setFallback([](const LoopbackRequest&) { return LoopbackResponse::stallForever(); });
    auto& radio = makeService();
    auto loading = startFuture(radio.loadTags());
    ASSERT_TRUE(host(0).waitForRequests(1));
    // Fifteen seconds are enough here, so loading tags gives up ten seconds before the time-out
    // seen in the search.
    clock.advance(15000ms);
    ASSERT_TRUE(waitUntil([&] { return loading.isCompleted(); }, std::chrono::seconds(5)))
        << host(0).requestCount();
    // The text of the time-out follows the general sentence after the colon, so the cause is kept
    // in the message.
    EXPECT_EQ(
        radioFailure<LoadTagsFailedException>(radioAwait(loading)),
        u"An error occurred while loading radio tags, the server might be unavailable: Loading "
        u"radio tags "
        u"takes longer than usual. Are you connected to the internet? If yes, this might be a server issue."_s);
    // The time-out ends the loading without another attempt.
    EXPECT_EQ(host(0).requestCount(), 1);
}

TEST_F(Directory, AFailedClickIsSwallowed) {
    // The one host there is refuses connections, so the click cannot succeed.
    serveHosts({u"gone.directory.test"_s}, {u"gone.directory.test"_s});
    auto& radio = makeService();
    EXPECT_NO_THROW(radioSync(radio.clickStation(u"u1"_s)));
}

}  // namespace

#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "radio/data/find_radio_browser_hosts_timeout_exception.h"
#include "radio/data/load_tags_timeout_exception.h"
#include "radio/data/look_up_radio_browser_hosts_exception.h"
#include "radio/data/radio_directory_not_connected_exception.h"
#include "support/wait.h"

namespace {

TEST(RadioErrors, ShowTheirCatalogueMessages) {
    // Must exist before the catalogue is fetched, and stays in place while the reference to it is
    // used.
    LocalizationScope english(QStringList{u"en"_s});
    const auto& en = AppLocalizations::of();
    // Takes the error by value as its own class, so the exception pointer holds that class and not
    // a base.
    const auto shown = [&en](auto error) {
        return ObjectX::localizedErrorMessage(std::make_exception_ptr(error), en);
    };
    // The detail, here the refused connection, is left out, and the message is the one used for a
    // failed look-up.
    EXPECT_EQ(shown(RadioNetworkException(u"Connection refused"_s)),
              en.lookUpRadioBrowserHostsFailed());
    EXPECT_EQ(shown(LookUpRadioBrowserHostsException()), en.lookUpRadioBrowserHostsFailed());
    EXPECT_EQ(shown(FindRadioBrowserHostsTimeoutException()), en.lookUpRadioBrowserHostsTimouted());
    // The format error's text is likewise kept from the user in favour of the catalogue's
    // sentence.
    EXPECT_EQ(shown(RadioBrowserServerUnavailableException(u"FormatException: x"_s)),
              en.radioBrowserServerUnavailable());
    EXPECT_EQ(shown(RadioDirectoryNotConnectedException()), en.radioBrowserServerNotConnected());
    EXPECT_EQ(shown(LoadTagsTimeoutException()), en.radioBrowserLoadingTagsTimeouted());
    EXPECT_EQ(shown(LoadTagsFailedException(u"x"_s)), en.radioBrowserLoadingTagsFailed());
    // Only ever caught inside the service; shown as their text if one escapes.
    EXPECT_EQ(shown(RadioTypeException(u"TypeError: x"_s)), u"TypeError: x"_s);
}

}  // namespace
