/*
 * Follows an album picture from a stream title to an https address, with the recording search and
 * the image archive played by loopback servers. OnlineArtService splits the title into artist and
 * song, asks the search for a release through the shared request queue, then asks the archive for
 * that release's thumbnails. OnlineArtManager puts one state per title over the service, keeps it
 * for a while after its last watcher, and gives none in data-saving mode. Requests need the real
 * event loop while pauses and timeouts follow the manual clock, so tests that step through time
 * wait for the request first.
 */
#include "radio_test_util.h"

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/view/player_view_slots.h"
#include "radio/data/radio_options.h"
#include "radio/manager/online_art_manager.h"
#include "radio/service/online_art_request_queue.h"
#include "radio/service/online_art_service.h"
#include "radio/view/online_art_slot.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A recording search answer whose first recording's first release is `releaseId`.
QByteArray artRecordings(const QString& releaseId) {
    // The second release and the second recording are decoys: taking either would ask the archive
    // for an id it has no answer for.
    return uR"({"count":2,"recordings":[{"id":"r1","releases":[{"id":"%1"},{"id":"other"}]},
               {"id":"r2","releases":[{"id":"second"}]}]})"_s.arg(releaseId)
        .toUtf8();
}

// The fake recording search and image archive on loopback ports, the manual clock.
class OnlineArt : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the servers, the queue and the service below go while
    // the clock still exists.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    LoopbackHttpServer musicBrainz;
    LoopbackHttpServer archive;
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    std::shared_ptr<OnlineArtRequestQueue> queue = std::make_shared<OnlineArtRequestQueue>();
    // Has to come after both servers, since radioOptions() reads their addresses while this member
    // is built.
    OnlineArtService service{network, queue, radioOptions()};

    void TearDown() override {
        // Lookups that outlived their managers end while the clock lives.
        EXPECT_TRUE(waitUntil([&] { return network->findChildren<QNetworkReply*>().isEmpty(); }));
        settle();
        // The registry is shared by the whole process; a factory left in it would point to a
        // fixture that is gone.
        ServiceRegistry::instance().reset();
    }

    RadioOptions radioOptions() const {
        RadioOptions o;
        o.endpoints.musicBrainz = musicBrainz.baseUrl();
        o.endpoints.coverArtArchive = archive.baseUrl();
        o.projectPageUrl = u"https://tavelune.test/home"_s;
        return o;
    }

    // One lookup; the clock first moves past the previous lookup's turn in the queue.
    std::optional<QString> fetch(const QString& title) {
        // The clock moves by hand, so a second search in the same test would otherwise wait for
        // its turn with nothing to bring it on.
        clock.advance(1s);
        return awaitSync(service.fetchAlbumArt(title));
    }

    // The decoded "query" of each recording search so far.
    QStringList sentQueries() const {
        QStringList out;
        // Without FullyDecoded a percent sign in the title could come back still encoded, as %25.
        for (const auto& r : musicBrainz.requestsTo(u"/ws/2/recording/"_s))
            out << r.queryItems().queryItemValue(u"query"_s, QUrl::FullyDecoded);
        return out;
    }
};

TEST_F(OnlineArt, TheRecordingSearchGetsOnePhraseQueryForSongAndArtist) {
    musicBrainz.on("GET", u"/ws/2/recording/"_s, LoopbackResponse::json(R"({"recordings":[]})"));
    // 2500 characters, 3 for the separator and 2497 more give a title of 5000, which has to reach
    // the search uncut.
    const QString longArtist = QString(2500, u'a');
    const QString longSong = QString(2497, u's');
    struct Case {
        QString title;
        QString query;  // "" for no request
    };
    // The separator is a dash with a blank on both sides, so Jean-Michel is not split. Two parts
    // are artist and song; with three, the last two together are the song "B - C"; with four, the
    // second part alone is the song. Quotes and backslashes are escaped so that they stay inside
    // the phrase. An empty artist or song ends the lookup before a request is made.
    const Case cases[] = {
        {u"Artist - Song"_s, uR"(recording:"Song" AND artist:"Artist")"_s},
        {u"A - B - C"_s, uR"(recording:"B - C" AND artist:"A")"_s},
        {u"A - B - C - D"_s, uR"(recording:"B" AND artist:"A")"_s},
        {uR"(Say "Hi" - Back\Slash "Mix")"_s,
         uR"(recording:"Back\\Slash \"Mix\"" AND artist:"Say \"Hi\"")"_s},
        {u"AC/DC - 100% & more?"_s, uR"(recording:"100% & more?" AND artist:"AC/DC")"_s},
        {longArtist + u" - "_s + longSong,
         u"recording:\""_s + longSong + u"\" AND artist:\""_s + longArtist + u'"'},
        {u"NoDash"_s, {}},
        {u"Jean-Michel"_s, {}},
        {u""_s, {}},
        {u" - Song"_s, {}},
        {u"Artist - "_s, {}},
    };
    for (const Case& c : cases) {
        musicBrainz.clearRequests();
        EXPECT_EQ(fetch(c.title), std::nullopt) << c.title.left(40).toStdString();
        if (c.query.isEmpty()) {
            EXPECT_EQ(musicBrainz.requestCount(), 0) << c.title.toStdString();
        } else {
            EXPECT_EQ(sentQueries(), QStringList{c.query}) << c.title.left(40).toStdString();
        }
    }
    EXPECT_EQ(archive.requestCount(), 0);

    // Encoded once: blanks arrive as blanks, not as the text "%20".
    musicBrainz.clearRequests();
    fetch(u"Artist - Song"_s);
    // value(0) gives a default request when the list is empty, so a missing request fails the
    // checks below instead of reading past the end.
    const LoopbackRequest sent = musicBrainz.requests().value(0);
    EXPECT_EQ(sent.path(), u"/ws/2/recording/"_s);
    EXPECT_TRUE(sent.query().contains(u"%20AND%20"_s)) << sent.query().toStdString();
    EXPECT_FALSE(sent.query().contains(u"%25"_s)) << sent.query().toStdString();
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_EQ(sent.header("User-Agent"), "Tavelune (https://tavelune.test/home)");
}

TEST_F(OnlineArt, TheFirstThumbnailInAnswerOrderComesBackAsHttpsBehindARedirect) {
    LogCapture logs;
    musicBrainz.on("GET", u"/ws/2/recording/"_s, LoopbackResponse::json(artRecordings(u"rel-1"_s)));
    archive.on("GET", u"/release/rel-1"_s,
               LoopbackResponse::redirect(archive.url(u"/moved/rel-1"_s), 307));
    // Sorted keys would give the 1200 picture first; a null entry is skipped.
    archive.on("GET", u"/moved/rel-1"_s, LoopbackResponse::json(R"({"images":[
        {"thumbnails":{"small":null,"250":"http://img.test/250.jpg","1200":"http://img.test/1200.jpg",
                       "large":"http://img.test/large.jpg"}},
        {"thumbnails":{"250":"http://img.test/other.jpg"}}]})"));

    // "small" is null and passed over, so "250" is the first usable entry in the text of the
    // answer, and its http address comes back as https. The order has to survive parsing, which
    // QJsonObject, with its sorted keys, would not allow.
    EXPECT_EQ(fetch(u"Artist - Song"_s), u"https://img.test/250.jpg"_s);

    ASSERT_EQ(archive.requestCount(), 2);
    const LoopbackRequest first = archive.requests()[0];
    EXPECT_EQ(first.header("User-Agent"), "Tavelune (https://tavelune.test/home)");
    EXPECT_FALSE(first.hasHeader("Accept")) << first.header("Accept").toStdString();
    EXPECT_TRUE(
        logs.anyContains(u"Artist - Song: Release (rel-1) found, trying to find artwork ..."_s));
    EXPECT_TRUE(logs.anyContains(u"Artist - Song: Resource (https://img.test/250.jpg) found"_s));
    EXPECT_TRUE(logs.messages(ReportType::warning).empty());
    EXPECT_TRUE(logs.messages(ReportType::error).empty());
}

TEST_F(OnlineArt, EveryFailureGivesNoneAndOnlyAnUnavailableArchiveWarns) {
    enum Report { quiet, warning, error };
    struct Case {
        const char* name;
        LoopbackResponse search;
        LoopbackResponse release;
        Report report;
    };
    const QByteArray found = artRecordings(u"rel-1"_s);
    const auto images = [](QByteArray thumbnails) {
        return LoopbackResponse::json(R"({"images":[{"thumbnails":)" + thumbnails + "}]}");
    };
    // Cases that end at the search leave the archive's answer empty. An absent thing (no
    // recording, no images, a 404) is quiet, and so is an archive answer that is not JSON; an
    // archive that answers 503 or drops the connection warns. A failed search is an error, as is a
    // wrong type where a list or a thumbnail's text is expected. A release id that is not text
    // counts as absent, while thumbnails that are all null count as an error.
    const Case cases[] = {
        {"no recording", LoopbackResponse::json(R"({"recordings":[]})"), {}, quiet},
        {"no release", LoopbackResponse::json(R"({"recordings":[{"releases":[]}]})"), {}, quiet},
        {"release id not text",
         LoopbackResponse::json(R"({"recordings":[{"releases":[{"id":7}]}]})"),
         {},
         quiet},
        {"recordings not a list", LoopbackResponse::json(R"({"recordings":{"a":1}})"), {}, error},
        {"search not JSON", LoopbackResponse::text("<html>busy</html>"), {}, error},
        {"search refused", LoopbackResponse::withStatus(503), {}, error},
        {"archive 404", LoopbackResponse::json(found), LoopbackResponse::withStatus(404), quiet},
        {"archive 503", LoopbackResponse::json(found), LoopbackResponse::withStatus(503), warning},
        {"archive gone", LoopbackResponse::json(found), LoopbackResponse::dropConnection(),
         warning},
        {"archive not JSON", LoopbackResponse::json(found), LoopbackResponse::text("nope"), quiet},
        {"no images", LoopbackResponse::json(found), LoopbackResponse::json(R"({"images":[]})"),
         quiet},
        {"no thumbnails", LoopbackResponse::json(found),
         LoopbackResponse::json(R"({"images":[{}]})"), quiet},
        {"all thumbnails null", LoopbackResponse::json(found), images(R"({"250":null,"500":null})"),
         error},
        {"thumbnail not text", LoopbackResponse::json(found), images(R"({"250":250,"500":"x"})"),
         error},
        {"images not a list", LoopbackResponse::json(found),
         LoopbackResponse::json(R"({"images":1})"), error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        musicBrainz.on("GET", u"/ws/2/recording/"_s, c.search);
        archive.on("GET", u"/release/rel-1"_s, c.release);
        EXPECT_EQ(fetch(u"Artist - Song"_s), std::nullopt);
        // Warnings are counted exactly; for errors it is enough that an error case leaves at least
        // one and the other cases none.
        EXPECT_EQ(logs.messages(ReportType::warning).size(), c.report == warning ? 1u : 0u);
        EXPECT_EQ(logs.messages(ReportType::error).empty(), c.report != error);
    }

    // A redirect loop stops after five redirects.
    LogCapture logs;
    musicBrainz.on("GET", u"/ws/2/recording/"_s, LoopbackResponse::json(found));
    archive.clearRequests();
    archive.on("GET", u"/release/rel-1"_s,
               LoopbackResponse::redirect(archive.url(u"/release/rel-1"_s)));
    EXPECT_EQ(fetch(u"Artist - Song"_s), std::nullopt);
    // Six requests, five of them redirected. Qt now and then sends one of them again on a new
    // connection, so the count is bounded rather than exact; without the limit it would be 51.
    EXPECT_GE(archive.requestCount(), 6);
    EXPECT_LE(archive.requestCount(), 11);
    EXPECT_TRUE(logs.anyContains(u"Artist - Song: No resource found for (rel-1)!"_s));
    // Too many redirects counts as no resource found, unlike a 503, and does not warn.
    EXPECT_TRUE(logs.messages(ReportType::warning).empty());

    // A release id from the answer stays one path segment.
    musicBrainz.on("GET", u"/ws/2/recording/"_s,
                   LoopbackResponse::json(artRecordings(u"../x?y"_s)));
    archive.clearRequests();
    fetch(u"Artist - Song"_s);
    ASSERT_EQ(archive.requestCount(), 1);
    // The slash and the question mark arrive as %2F and %3F; left raw, the id would climb out of
    // /release/ and turn its end into a query.
    EXPECT_EQ(archive.requests()[0].target, u"/release/..%2Fx%3Fy"_s);
}

TEST_F(OnlineArt, ASilentSearchGivesNoneAfterTheTransferTimeOut) {
    LogCapture logs;
    musicBrainz.on("GET", u"/ws/2/recording/"_s, LoopbackResponse::stallForever());
    auto fetching = startFuture(service.fetchAlbumArt(u"Artist - Song"_s));
    ASSERT_TRUE(musicBrainz.waitForRequests(1));
    // 24999 ms + 1 ms is the 25 s limit; settle() in between gives an early end the chance to
    // show.
    clock.advance(24999ms);
    settle();
    EXPECT_FALSE(fetching.isCompleted());
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return fetching.isCompleted(); }, 5s));
    EXPECT_EQ(radioSync(radioAwait(fetching)), std::nullopt);
    // A search that times out is reported like one that was refused: an error in the log and none
    // for the caller, not an exception.
    EXPECT_EQ(logs.messages(ReportType::error).size(), 1u);
}

TEST_F(OnlineArt, RecordingSearchesOfAllServicesGoOutOneSecondApart) {
    musicBrainz.on("GET", u"/ws/2/recording/"_s, LoopbackResponse::json(R"({"recordings":[]})"));
    // Services come and go with each lookup; the queue is what they share.
    OnlineArtService other{network, queue, radioOptions()};
    // A goes at once; B and C get their turns at 1000 ms and 2000 ms, in the order of the calls.
    auto a = startFuture(service.fetchAlbumArt(u"A - One"_s));
    auto b = startFuture(other.fetchAlbumArt(u"B - Two"_s));
    auto c = startFuture(service.fetchAlbumArt(u"C - Three"_s));
    ASSERT_TRUE(musicBrainz.waitForRequests(1));
    // Not yet: nothing more arrives while the loop turns a while.
    const auto countAfter = [&](Millis step) {
        clock.advance(step);
        settle();
        return musicBrainz.requestCount();
    };
    EXPECT_EQ(countAfter(0ms), 1);
    EXPECT_EQ(countAfter(999ms), 1);
    clock.advance(1ms);
    EXPECT_TRUE(musicBrainz.waitForRequests(2));
    EXPECT_EQ(countAfter(999ms), 2);
    clock.advance(1ms);
    EXPECT_TRUE(musicBrainz.waitForRequests(3));
    EXPECT_TRUE(waitUntil([&] { return c.isCompleted(); }, 5s));
    EXPECT_EQ(sentQueries(), (QStringList{uR"(recording:"One" AND artist:"A")"_s,
                                          uR"(recording:"Two" AND artist:"B")"_s,
                                          uR"(recording:"Three" AND artist:"C")"_s}));
    // Long after the last one, the next goes at once.
    clock.advance(5s);
    // Turns are spaced from the last search that went out: after 5 s without one, D needs no
    // further move of the clock.
    auto d = startFuture(service.fetchAlbumArt(u"D - Four"_s));
    EXPECT_TRUE(musicBrainz.waitForRequests(4));
}

// The manager over the registry's service, with the settings in a temporary folder.
class OnlineArtManagers : public OnlineArt {
protected:
    QTemporaryDir dir;
    std::shared_ptr<SettingsService> settings;
    StateScope scope{std::vector<StateObserver*>{}};

    void SetUp() override {
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(settings);
        // Services made here share the fixture's queue and network, so the one-second spacing of
        // searches holds across them.
        registry.registerFactory<OnlineArtService>(
            [this] { return std::make_shared<OnlineArtService>(network, queue, radioOptions()); });
        musicBrainz.on("GET", u"/ws/2/recording/"_s,
                       LoopbackResponse::json(artRecordings(u"rel-1"_s)));
        archive.on("GET", u"/release/rel-1"_s,
                   LoopbackResponse::json(
                       R"({"images":[{"thumbnails":{"250":"https://img.test/250.jpg"}}]})"));
        // OnlineArtSlot::install is handed no scope, so the player's picture reaches the managers
        // through the root scope.
        StateScope::setRoot(&scope);
    }

    void TearDown() override {
        // scope is a member and soon destroyed, so the root pointer to it is cleared first. The
        // base then waits for lookups still running and resets the registry.
        StateScope::setRoot(nullptr);
        OnlineArt::TearDown();
    }

    // The value a watcher sees once the lookup ended.
    std::optional<QString> settled(const Watch<OnlineArtManager>& watch) {
        EXPECT_TRUE(waitUntil([&] { return !watch->state().isLoading(); }, 5s));
        // A null pointer means the state holds no value, as after an error. That reads as none
        // here, so a failed lookup and a missing picture look alike to the caller.
        const auto* value = watch->state().valueOrNull();
        return value ? *value : std::nullopt;
    }

    void setDataSafe(bool on) {
        awaitSync(scope.read(settingsBoolManagerProvider(PreferenceKeys::dataSafeMode)).set(on));
    }
};

TEST_F(OnlineArtManagers, ATitleIsLookedUpOnceWhileItsManagerLives) {
    const QString title = u"Artist - Song"_s;
    {
        auto watch = scope.watch(onlineArtManagerProvider(title));
        EXPECT_EQ(settled(watch), u"https://img.test/250.jpg"_s);
        // A second watcher and the player's picture share the value.
        auto second = scope.watch(onlineArtManagerProvider(title));
        EXPECT_EQ(settled(second), u"https://img.test/250.jpg"_s);
    }
    EXPECT_EQ(musicBrainz.requestCount(), 1);

    // Unwatched for less than 600 s: still the cached value.
    settle();
    clock.advance(599s);
    {
        auto watch = scope.watch(onlineArtManagerProvider(title));
        EXPECT_EQ(settled(watch), u"https://img.test/250.jpg"_s);
    }
    EXPECT_EQ(musicBrainz.requestCount(), 1);

    // Unwatched for 600 s: dropped, and the next watcher looks it up again.
    settle();
    // The watch in between ended the first unwatched span, so a full 600 s is needed again.
    clock.advance(600s);
    settle();
    // Asked with contains(), because another watch would create the manager again and hide the
    // drop.
    EXPECT_FALSE(scope.contains(onlineArtManagerProvider(title)));
    {
        auto watch = scope.watch(onlineArtManagerProvider(title));
        EXPECT_EQ(settled(watch), u"https://img.test/250.jpg"_s);
    }
    EXPECT_EQ(musicBrainz.requestCount(), 2);

    // No title, or an empty one: none, and no request.
    for (const std::optional<QString>& none :
         {std::optional<QString>(), std::optional(QString())}) {
        auto watch = scope.watch(onlineArtManagerProvider(none));
        EXPECT_EQ(settled(watch), std::nullopt);
    }
    EXPECT_EQ(musicBrainz.requestCount(), 2);
}

TEST_F(OnlineArtManagers, DataSavingModeMakesEveryTitleNoneWithoutARequest) {
    setDataSafe(true);
    auto watch = scope.watch(onlineArtManagerProvider(u"Artist - Song"_s));
    EXPECT_EQ(settled(watch), std::nullopt);
    settle();
    EXPECT_EQ(musicBrainz.requestCount(), 0);

    // Switched off, the live manager looks its title up.
    setDataSafe(false);
    // There are two levels to look through: a pointer that is null while there is no value, then
    // the optional, which is none until a picture is found. Waiting just for the end of loading
    // could stop at the old none.
    EXPECT_TRUE(waitUntil([&] { return watch->valueOrNull() && *watch->valueOrNull(); }, 5s));
    EXPECT_EQ(*watch->valueOrNull(), u"https://img.test/250.jpg"_s);
    EXPECT_EQ(musicBrainz.requestCount(), 1);

    // And back on: none again.
    setDataSafe(true);
    EXPECT_TRUE(waitUntil([&] { return watch->valueOrNull() && !*watch->valueOrNull(); }, 5s));
    EXPECT_EQ(musicBrainz.requestCount(), 1);
}

TEST_F(OnlineArtManagers, ALookupOutlivesItsDroppedManager) {
    // Delays the answer, so that the scope can go while the search is still under way.
    musicBrainz.on("GET", u"/ws/2/recording/"_s,
                   LoopbackResponse::json(artRecordings(u"rel-1"_s)).after(200ms));
    {
        StateScope shortLived{std::vector<StateObserver*>{}};
        auto watch = shortLived.watch(onlineArtManagerProvider(u"Artist - Song"_s));
        // Waits until the search is out; a scope destroyed sooner might leave no lookup to outlive
        // it.
        ASSERT_TRUE(musicBrainz.waitForRequests(1));
    }
    // The lookup goes on to the image and ends without its manager.
    EXPECT_TRUE(archive.waitForRequests(1));
    EXPECT_TRUE(waitUntil([&] { return network->findChildren<QNetworkReply*>().isEmpty(); }));
}

TEST_F(OnlineArtManagers, ThePlayersPictureAsksTheTitlesManager) {
    PlayerViewSlots slots;
    OnlineArtSlot::install(slots);
    ASSERT_TRUE(slots.onlineArt);
    EXPECT_EQ(awaitSync(slots.onlineArt(u"Artist - Song"_s)), u"https://img.test/250.jpg"_s);
    // The second call is answered from the title's manager, still kept after the first, so one
    // search serves both.
    EXPECT_EQ(awaitSync(slots.onlineArt(u"Artist - Song"_s)), u"https://img.test/250.jpg"_s);
    EXPECT_EQ(musicBrainz.requestCount(), 1);
    // Without the service the picture keeps its fall-back.
    ServiceRegistry::instance().remove<OnlineArtService>();
    LogCapture logs;
    // A new title, because the one above is cached and could be answered without the service.
    EXPECT_EQ(awaitSync(slots.onlineArt(u"Other - Song"_s)), std::nullopt);
}

}  // namespace
