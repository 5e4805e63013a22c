/*
 * Checks the reporting of played titles to Last.fm and ListenBrainz by running the real services
 * against loopback HTTP servers and reading back the recorded requests. A report enters through
 * ExposeService, goes to Last.fm as a signed form and then to ListenBrainz as two JSON listens,
 * according to the switches and credentials in the settings. A derived fixture adds the Last.fm
 * authorisation, whose polling is driven by a manual clock. Further tests feed reports from a
 * player over a fake engine, and the last one posts through ScrobbleHttp directly to check
 * redirects.
 */
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/manager/expose_manager.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "player/service/scrobbling/expose_service.h"
#include "player/service/scrobbling/lastfm_service.h"
#include "player/service/scrobbling/listen_brainz_service.h"
#include "player/service/scrobbling/scrobble_exception.h"
#include "player/service/scrobbling/scrobble_http.h"
#include "settings/service/secure_store.h"
#include "settings/settings_test_util.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/recording_url_opener.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Seconds since the Unix epoch, the unit in which both services receive listening times.
constexpr qint64 kScrobbleNow = 1700000000;
const QString kScrobbleKey = u"api-key-1"_s;
// The non-ASCII letter makes the raw UTF-8 form differ from the percent-encoded one, so a search
// for a leaked secret has to look at both forms, and the signature depends on the text encoding.
const QString kScrobbleSecret = u"sëcret-2"_s;
const QString kScrobbleSession = u"session-3"_s;
const QString kScrobbleToken = u"lb-token-4"_s;

// QUrlQuery does not turn a plus sign into a space. A body that wrote spaces as "+" would
// therefore not compare equal to the expected text; they must arrive as %20.
QUrlQuery scrobbleForm(const LoopbackRequest& request) {
    return QUrlQuery(QString::fromUtf8(request.body));
}
QString scrobbleField(const LoopbackRequest& request, const QString& name) {
    return scrobbleForm(request).queryItemValue(name, QUrl::FullyDecoded);
}
// A body that is not a JSON object gives an empty object, so later lookups yield empty values and
// the comparison fails instead of the test crashing.
QJsonObject scrobbleJson(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

// Two loopback services, the settings and the three scrobbling services over them.
class ScrobblingTest : public ::testing::Test {
protected:
    // The endpoints and the time-out have to be set before makeServices, because the services
    // receive the options when they are constructed.
    ScrobblingTest() {
        options.endpoints.lastFmApi = server.url(u"/2.0/"_s);
        options.endpoints.listenBrainzApi = server.baseUrl();
        // Short, since several tests wait for this time-out to expire against a server that stays
        // silent.
        options.transferTimeout = 400ms;
        server.on("POST", u"/2.0/"_s, LoopbackResponse::json(R"({"scrobbles":{}})"));
        server.on("POST", u"/1/submit-listens"_s, LoopbackResponse::json(R"({"status":"ok"})"));
        makeServices();
    }

    // Starts over with empty settings and new services, so credentials must be stored again
    // afterwards. The server stays, along with its answers and recorded requests; call
    // clearRequests when earlier ones would disturb a count. The lambda reads `now` when it is
    // called, which lets a test change the time between two reports.
    void makeServices() {
        settings = std::make_unique<SettingsFixture>();
        lastfm = std::make_shared<LastfmService>(settings->service, network, options, &clock);
        listenBrainz = std::make_shared<ListenBrainzService>(settings->service, network, options);
        expose = std::make_shared<ExposeService>(lastfm, listenBrainz, [this] { return now; });
    }

    // Waits until the value is stored, so a report started on the next line already finds it.
    void set(const QString& key, const QVariant& value) {
        awaitSync(settings->service->setValue(key, value));
    }
    // Stores a complete set of credentials for both services; the two arguments set just the
    // switches.
    void storeEverything(bool lastFmOn, bool listenBrainzOn) {
        set(PreferenceKeys::lastFmApiKey, kScrobbleKey);
        set(PreferenceKeys::lastFmSecret, kScrobbleSecret);
        set(PreferenceKeys::lastFmSessionKey, kScrobbleSession);
        set(PreferenceKeys::lastFmUsername, u"user"_s);
        set(PreferenceKeys::listenBrainzApiKey, kScrobbleToken);
        set(PreferenceKeys::enableLastFmScrobbling, lastFmOn);
        set(PreferenceKeys::enableListenBrainzScrobbling, listenBrainzOn);
    }

    // "lastfm:<method>" or "listenbrainz:<listen_type>" for each request, in arrival order.
    QStringList calls() const {
        // Last.fm has one path for all its methods, so the method comes from the form. Every other
        // path is taken for ListenBrainz, whose kind of listen is in the JSON body.
        QStringList out;
        for (const auto& r : server.requests()) {
            if (r.path() == u"/2.0/"_s)
                out << u"lastfm:"_s + scrobbleField(r, u"method"_s);
            else
                out << u"listenbrainz:"_s + scrobbleJson(r.body).value(u"listen_type"_s).toString();
        }
        return out;
    }

    // Members are destroyed in reverse order, so the server and the clock outlive the services
    // that were given their address.
    LoopbackHttpServer server;
    // The wall clock of the listening times.
    qint64 now = kScrobbleNow;
    ScrobblingOptions options;
    // Time stands still here until a test advances it. It drives the authorisation poll, while the
    // transfer time-out runs in real time.
    ManualClock clock;
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    std::unique_ptr<SettingsFixture> settings;
    std::shared_ptr<LastfmService> lastfm;
    std::shared_ptr<ListenBrainzService> listenBrainz;
    std::shared_ptr<ExposeService> expose;
};

TEST_F(ScrobblingTest, AReportIsASignedLastfmScrobbleThenBothListens) {
    storeEverything(true, true);
    // The ampersand, plus, equals sign, question mark and spaces have a meaning in a form body,
    // and the accents need UTF-8. Any of them sent unescaped would change or cut the values read
    // back below.
    const QString artist = u"Björk & Co"_s, track = u"Jóga+1 = ?"_s;
    awaitSync(expose->exposeTitleOnline(artist, track));

    // An assertion that ends the test on failure, because the lines below index the first three
    // requests.
    ASSERT_EQ(calls(), (QStringList{u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s,
                                    u"listenbrainz:playing_now"_s}));
    const auto requests = server.requests();

    const LoopbackRequest& scrobble = requests[0];
    EXPECT_EQ(scrobble.method, "POST");
    EXPECT_TRUE(scrobble.query().isEmpty());
    EXPECT_EQ(scrobble.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(scrobbleField(scrobble, u"artist"_s), artist);
    EXPECT_EQ(scrobbleField(scrobble, u"track"_s), track);
    EXPECT_EQ(scrobbleField(scrobble, u"timestamp"_s), u"1700000000"_s);
    EXPECT_EQ(scrobbleField(scrobble, u"api_key"_s), kScrobbleKey);
    EXPECT_EQ(scrobbleField(scrobble, u"sk"_s), kScrobbleSession);
    EXPECT_EQ(scrobbleField(scrobble, u"format"_s), u"json"_s);
    // Names sorted, each followed by its value, then the secret; format is not signed.
    const QByteArray signedText =
        u"api_key%1artist%2methodtrack.scrobblesk%3timestamp1700000000"
        u"track%4%5"_s.arg(kScrobbleKey, artist, kScrobbleSession, track, kScrobbleSecret)
            .toUtf8();
    // The MD5 runs over the plain values, not their percent-encoded form: the text starts with
    // "api_keyapi-key-1artistBjörk & Co" and ends with the secret directly after the track.
    EXPECT_EQ(
        scrobbleField(scrobble, u"api_sig"_s),
        QString::fromLatin1(QCryptographicHash::hash(signedText, QCryptographicHash::Md5).toHex()));
    // Looks for the secret as raw UTF-8 and, on the next line, as a form would encode it; either
    // search alone could miss it.
    EXPECT_FALSE(scrobble.body.contains(kScrobbleSecret.toUtf8()));
    EXPECT_FALSE(scrobble.body.contains(QUrl::toPercentEncoding(kScrobbleSecret)));

    // A single listen carries the start time, a playing-now one must not. Both are compared as
    // parsed objects, so key order and white space in the body do not matter.
    const auto single = R"({"listen_type":"single","payload":[{"listened_at":1700000000,
        "track_metadata":{"artist_name":"Björk & Co","track_name":"Jóga+1 = ?"}}]})";
    const auto playingNow = R"({"listen_type":"playing_now","payload":[{
        "track_metadata":{"artist_name":"Björk & Co","track_name":"Jóga+1 = ?"}}]})";
    EXPECT_EQ(scrobbleJson(requests[1].body), scrobbleJson(QByteArray(single)));
    EXPECT_EQ(scrobbleJson(requests[2].body), scrobbleJson(QByteArray(playingNow)));
    // ListenBrainz gets its token in a header, so nothing secret appears in the address.
    for (int i : {1, 2}) {
        EXPECT_EQ(requests[i].header("Authorization"), "Token " + kScrobbleToken.toUtf8());
        EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
        EXPECT_TRUE(requests[i].query().isEmpty());
    }
}

// Separates three conditions: whether a client exists, whether Last.fm is authorised, and whether
// anything is sent. A client needs credentials and no switch; sending needs both.
TEST_F(ScrobblingTest, WhatIsReportedDependsOnTheSwitchesAndTheStoredCredentials) {
    struct Case {
        const char* name;
        QList<std::pair<QString, QVariant>> stored;
        // Without a value the settings page is left out of the case and initListenBrains is not
        // called.
        std::optional<QString> listenBrainzTokenFromThePage;
        QStringList calls;
        // For Last.fm a key alone is enough to have a client, whereas authorisation also needs the
        // secret and a session. Such a client without a session sends nothing, even when switched
        // on.
        bool lastfmClient;
        bool lastfmAuthorized;
        bool listenBrainzClient;
    };
    using K = PreferenceKeys;
    const QList<std::pair<QString, QVariant>> everything{{K::lastFmApiKey, kScrobbleKey},
                                                         {K::lastFmSecret, kScrobbleSecret},
                                                         {K::lastFmSessionKey, kScrobbleSession},
                                                         {K::lastFmUsername, u"user"_s},
                                                         {K::listenBrainzApiKey, kScrobbleToken}};
    // Appends the switches to the full credentials; `everything` itself stays unchanged for the
    // other cases.
    auto with = [&](QList<std::pair<QString, QVariant>> extra) { return everything + extra; };
    const QStringList both{u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s,
                           u"listenbrainz:playing_now"_s};
    const std::vector<Case> cases{
        {"both switched off: the clients are still built", everything, {}, {}, true, true, true},
        {"both on",
         with({{K::enableLastFmScrobbling, true}, {K::enableListenBrainzScrobbling, true}}),
         {},
         both,
         true,
         true,
         true},
        {"only Last.fm on",
         with({{K::enableLastFmScrobbling, true}, {K::enableListenBrainzScrobbling, false}}),
         {},
         {u"lastfm:track.scrobble"_s},
         true,
         true,
         true},
        {"key and secret without a session stay unauthorised",
         {{K::lastFmApiKey, kScrobbleKey},
          {K::lastFmSecret, kScrobbleSecret},
          {K::enableLastFmScrobbling, true}},
         {},
         {},
         true,
         false,
         false},
        {"a key without a secret builds an unauthorised client",
         {{K::lastFmApiKey, kScrobbleKey}, {K::enableLastFmScrobbling, true}},
         {},
         {},
         true,
         false,
         false},
        {"on without any credentials",
         {{K::enableLastFmScrobbling, true}, {K::enableListenBrainzScrobbling, true}},
         {},
         {},
         false,
         false,
         false},
        {"an empty token from the page is kept and used",
         {{K::enableListenBrainzScrobbling, true}},
         u""_s,
         {u"listenbrainz:single"_s, u"listenbrainz:playing_now"_s},
         false,
         false,
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Fresh settings keep the credentials of one case out of the next. The server is shared by
        // all cases, so its requests are cleared separately.
        makeServices();
        server.clearRequests();
        for (const auto& [key, value] : test.stored) set(key, value);
        if (test.listenBrainzTokenFromThePage) {
            awaitSync(expose->initListenBrains(*test.listenBrainzTokenFromThePage));
            // The token given by the page has to end up in the settings too, not just in the
            // running client.
            EXPECT_EQ(settings->service->getString(K::listenBrainzApiKey),
                      test.listenBrainzTokenFromThePage);
        }
        awaitSync(expose->exposeTitleOnline(u"A"_s, u"T"_s));
        EXPECT_EQ(calls(), test.calls);
        // Read after the report has ended. The test never calls init itself, so a client found
        // here came from storing the settings, from the page or from the report.
        EXPECT_EQ(lastfm->hasClient(), test.lastfmClient);
        EXPECT_EQ(lastfm->isAuthorized(), test.lastfmAuthorized);
        EXPECT_EQ(listenBrainz->hasClient(), test.listenBrainzClient);
    }
}

// Each case breaks one of the two services and checks the log. A Last.fm failure does not keep the
// ListenBrainz listens from going out, and in no case does the failure reach the caller of
// exposeTitleOnline.
TEST_F(ScrobblingTest, FailedReportsAreLoggedWithoutSecretsAndTheNextOneStillGoesOut) {
    struct Case {
        const char* name;
        LoopbackResponse lastfmAnswer;
        LoopbackResponse listenBrainzAnswer;
        // An empty list means that the number of requests is not fixed, and the comparison is left
        // out.
        QStringList calls;
        QString logged;
    };
    const QStringList all{u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s,
                          u"listenbrainz:playing_now"_s};
    // A failed single listen skips the playing-now one.
    const QStringList skipped{u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s};
    const auto ok = LoopbackResponse::json(R"({"status":"ok"})");
    // The number in the log comes from the JSON body if there is one: the first case answers with
    // HTTP status 403 but is logged as 9, Last.fm's own error. Without a body the HTTP status is
    // logged, as in the 503 case.
    const std::vector<Case> cases{
        {"Last.fm error",
         LoopbackResponse::json(R"({"error":9,"message":"Invalid session key"})", 403), ok, all,
         u"Last.fm track.scrobble failed 9: Invalid session key"_s},
        {"Last.fm not JSON", LoopbackResponse::text("<html>"), ok, all, u"not JSON"_s},
        {"Last.fm 5xx without a body", LoopbackResponse::withStatus(503), ok, all,
         u"Last.fm track.scrobble failed 503"_s},
        {"Last.fm silent", LoopbackResponse::stallForever(), ok, all, u"no answer in time"_s},
        {"ListenBrainz rate limit", LoopbackResponse::json(R"({"scrobbles":{}})"),
         LoopbackResponse::json(R"({"code":429,"error":"Too many requests"})", 429), skipped,
         u"ListenBrainz submit-listens single failed 429: Too many requests"_s},
        {"ListenBrainz bad token", LoopbackResponse::json(R"({"scrobbles":{}})"),
         LoopbackResponse::json(R"({"code":401,"error":"Invalid authorization token."})", 401),
         skipped, u"failed 401"_s},
        {"ListenBrainz dropped",
         LoopbackResponse::json(R"({"scrobbles":{}})"),
         LoopbackResponse::dropConnection(),
         {},
         u"ListenBrainz submit-listens single failed"_s},
    };
    // Stored once, before the loop: the same service objects pass through all the failures, so one
    // that left them stuck would show up in the next case.
    storeEverything(true, true);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new capture for each case, so that a text logged by an earlier case cannot satisfy
        // this one.
        LogCapture logs;
        server.on("POST", u"/2.0/"_s, test.lastfmAnswer);
        server.on("POST", u"/1/submit-listens"_s, test.listenBrainzAnswer);
        server.clearRequests();
        awaitSync(expose->exposeTitleOnline(u"A"_s, u"T"_s));
        // A dropped connection may be sent again by the network stack.
        if (!test.calls.isEmpty()) {
            EXPECT_EQ(calls(), test.calls);
        }
        // A part of a message is enough, as the expected texts are partly just fragments such as
        // "failed 401".
        EXPECT_TRUE(logs.anyContains(test.logged));
        // Besides the credentials, the log must not hold pieces of an address or of a signed
        // request; the scheme, the host, the signature's name and the question mark stand for
        // those.
        for (const QString& secret :
             {kScrobbleKey, kScrobbleSecret, kScrobbleSession, kScrobbleToken, u"http"_s,
              u"127.0.0.1"_s, u"api_sig"_s, u"?"_s}) {
            EXPECT_FALSE(logs.anyContains(secret)) << secret.toStdString();
        }
    }
    // The services are still usable.
    server.on("POST", u"/2.0/"_s, LoopbackResponse::json(R"({"scrobbles":{}})"));
    server.on("POST", u"/1/submit-listens"_s, ok);
    server.clearRequests();
    awaitSync(expose->exposeTitleOnline(u"A"_s, u"T"_s));
    // All three requests are back, so neither the skipped listen nor the dropped connection has a
    // lasting effect.
    EXPECT_EQ(calls(), all);
}

TEST_F(ScrobblingTest, AListenBrainzTokenThatCannotBeStoredFailsOnlyTheSettingsPage) {
    set(PreferenceKeys::enableListenBrainzScrobbling, true);
    // From here on the secure store refuses access, so the token cannot be saved and the error
    // goes to the page that asked for it.
    settings->secure->setReachable(false);
    EXPECT_THROW(awaitSync(expose->initListenBrains(kScrobbleToken)), SecureStoreException);
    // The token is not kept for the running session either, which is why the following report has
    // nothing to send.
    EXPECT_FALSE(listenBrainz->hasClient());
    awaitSync(expose->exposeTitleOnline(u"A"_s, u"T"_s));  // a report does not fail
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(ScrobblingTest, ReportsGoOutOneAtATimeInTheirOrder) {
    storeEverything(true, true);
    // The first scrobble is slow: the second report must still wait for both of the first's
    // listens.
    std::atomic<int> scrobbles{0};
    // The counter is 0 just for the first scrobble. Its delay of 150 ms stays below the 400 ms
    // time-out, so it is slow but still succeeds.
    server.on("POST", u"/2.0/"_s, [&scrobbles](const LoopbackRequest&) {
        auto answer = LoopbackResponse::json(R"({"scrobbles":{}})");
        if (scrobbles++ == 0) answer.after(150ms);
        return answer;
    });
    auto first = startFuture(expose->exposeTitleOnline(u"A"_s, u"one"_s));
    // Started while the first report is still waiting for its delayed answer; awaiting the first
    // one here would hide a wrong order.
    auto second = startFuture(expose->exposeTitleOnline(u"A"_s, u"two"_s));
    ASSERT_TRUE(waitUntil([&] { return first.isCompleted() && second.isCompleted(); }));
    QStringList tracks;
    // Reads the title from each request, whichever service it went to, to show which report it
    // belongs to.
    for (const auto& r : server.requests()) {
        const QString track =
            r.path() == u"/2.0/"_s
                ? scrobbleField(r, u"track"_s)
                : scrobbleJson(r.body)
                      .value(u"payload"_s)[0][u"track_metadata"_s][u"track_name"_s]
                      .toString();
        tracks << track;
    }
    // The second title started while the first was still being reported: the first is no
    // longer playing now.
    EXPECT_EQ(calls(), (QStringList{u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s,
                                    u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s,
                                    u"listenbrainz:playing_now"_s}));
    // Read together with the calls: both requests for "one" come before the three for "two", so
    // the reports do not interleave.
    EXPECT_EQ(tracks, (QStringList{u"one"_s, u"one"_s, u"two"_s, u"two"_s, u"two"_s}));
}

// Four titles start two seconds apart while Last.fm stays silent: each listen still carries
// the time its title started, and only the last title, the one still playing, is reported as
// playing now.
TEST_F(ScrobblingTest, BehindASilentServiceListensKeepTheirStartTimes) {
    storeEverything(true, true);
    // Each scrobble now ends by the 400 ms time-out. Four reports in a row take about 1.6 s, hence
    // the longer limit of 10 s for the wait below.
    server.on("POST", u"/2.0/"_s, LoopbackResponse::stallForever());
    // The call inside decltype is not evaluated and sends nothing; it just names the type of the
    // future.
    std::vector<decltype(startFuture(expose->exposeTitleOnline({}, {})))> pending;
    for (int i = 0; i < 4; ++i) {
        // Set before the report is started, so the titles begin at 0, 2, 4 and 6 seconds after the
        // base time.
        now = kScrobbleNow + 2 * i;
        pending.push_back(startFuture(expose->exposeTitleOnline(u"A"_s, u"t%1"_s.arg(i))));
    }
    // Moves the time well past the last start. A listen stamped when it is sent, rather than when
    // its title began, would now carry a time 60 s after the base and fail the comparison.
    now = kScrobbleNow + 60;
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(pending.begin(), pending.end(),
                               [](const auto& p) { return p.isCompleted(); });
        },
        10s));
    QList<qint64> listenedAt;
    QStringList playingNow;
    // Splits the listens by type: single ones give their time, the others the title reported as
    // playing.
    for (const auto& r : server.requestsTo(u"/1/submit-listens"_s)) {
        const QJsonObject body = scrobbleJson(r.body);
        const QJsonObject listen = body.value(u"payload"_s)[0].toObject();
        if (body.value(u"listen_type"_s) == u"single"_s)
            listenedAt << listen.value(u"listened_at"_s).toInteger();
        else
            playingNow << listen[u"track_metadata"_s][u"track_name"_s].toString();
    }
    EXPECT_EQ(listenedAt,
              (QList<qint64>{kScrobbleNow, kScrobbleNow + 2, kScrobbleNow + 4, kScrobbleNow + 6}));
    // When the turn of t0, t1 and t2 came, a newer title had already started, so their playing-now
    // listens were left out.
    EXPECT_EQ(playingNow, QStringList{u"t3"_s});
    // The Last.fm scrobbles, though never answered, carried the same times.
    QStringList timestamps;
    for (const auto& r : server.requestsTo(u"/2.0/"_s))
        timestamps << scrobbleField(r, u"timestamp"_s);
    EXPECT_EQ(timestamps,
              (QStringList{u"1700000000"_s, u"1700000002"_s, u"1700000004"_s, u"1700000006"_s}));
}

// --- Authorisation
// ------------------------------------------------------------------------------------------

// A Last.fm that hands out tokens and answers sessions once `approved` is set.
class LastfmAuthorizationTest : public ScrobblingTest {
protected:
    // The base constructor has already set an answer for this path; this call replaces it.
    LastfmAuthorizationTest() { installLastfm(); }
    void installLastfm() {
        // All Last.fm methods arrive at the same path, so the answer is chosen by the method field
        // of the form.
        server.on("POST", u"/2.0/"_s, [this](const LoopbackRequest& r) {
            const QString method = scrobbleField(r, u"method"_s);
            if (method == u"auth.getToken"_s)
                return LoopbackResponse::json(R"({"token":"tok-)" + QByteArray::number(++tokens) +
                                              R"("})");
            // A session is given just for the newest token: after a second auth.getToken the
            // counter is 2, and a poll that still asks with tok-1 gets the error below even if
            // `approved` is set.
            if (method == u"auth.getSession"_s && approved &&
                scrobbleField(r, u"token"_s) == u"tok-%1"_s.arg(tokens.load()))
                return LoopbackResponse::json(
                    R"({"session":{"name":"user","key":"granted-key","subscriber":0}})");
            // Every other request ends here. For a session request this error means that the user
            // has not approved yet, and the poll goes on after it.
            return LoopbackResponse::json(
                R"({"error":14,"message":"Unauthorized Token - This token has not been authorized"})",
                403);
        });
    }
    // Ends the scope first, while the registry and the services it was built over still exist.
    ~LastfmAuthorizationTest() override { scope.reset(); }

    // Registers the service objects of this moment. After another makeServices the registry would
    // still hold the old ones, so call it again then.
    void registerServices() {
        services.registerInstance<LastfmService>(lastfm);
        services.registerInstance<ExposeService>(expose);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
    }

    // Counts the poll attempts since the last clearRequests, not since the start of one
    // authorisation.
    int sessionRequests() const {
        int n = 0;
        for (const auto& r : server.requests())
            if (scrobbleField(r, u"method"_s) == u"auth.getSession"_s) ++n;
        return n;
    }

    // Moves the clock and lets the attempt it starts end and the next wait begin.
    void advance(std::chrono::milliseconds delta, int expectedSessionRequests,
                 const Future<void>& authorizing) {
        // Advancing the clock only triggers the attempt; its request and answer still take real
        // time. The wait ends once the total of attempts is right and the poll has either set its
        // next timer or finished. Without it, the next advance could come before that timer
        // exists, and its time would not count.
        clock.advance(delta);
        ASSERT_TRUE(waitUntil([&] {
            return sessionRequests() == expectedSessionRequests &&
                   (clock.pendingTimers() == 1 || authorizing.isCompleted());
        }));
    }

    // Records the pages that would be opened in the browser, which tells the tests when the poll
    // is about to begin.
    RecordingUrlOpener::Installed browser;
    std::atomic<bool> approved{false};
    std::atomic<int> tokens{0};
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;
};

// Follows a whole authorisation through the manager: the token, the page in the browser, the poll
// and the stored session. The approval falls between two attempts, so it takes effect with the
// next one.
TEST_F(LastfmAuthorizationTest, ApprovalAfter25SecondsSucceedsAtTheThirdAttempt) {
    registerServices();
    auto manager = scope->watch(exposeManagerProvider);
    EXPECT_FALSE(manager.state());

    auto& exposeManager = scope->read(exposeManagerProvider);
    auto authorizing = startFuture(exposeManager.authorizeLastFm({kScrobbleKey, kScrobbleSecret}));
    // The future cannot complete yet, as it also covers the poll. The opened page is the sign that
    // the token has arrived.
    ASSERT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 1; }));
    const QUrl page = browser.opener->opened[0];
    EXPECT_EQ(page.scheme(), u"https"_s);
    EXPECT_EQ(QUrlQuery(page).queryItemValue(u"token"_s), u"tok-1"_s);
    EXPECT_EQ(QUrlQuery(page).queryItemValue(u"api_key"_s), kScrobbleKey);
    // The secret only signs: it is stored securely and never sent.
    EXPECT_EQ(settings->secure->entries().value(PreferenceKeys::lastFmSecret), kScrobbleSecret);
    EXPECT_FALSE(page.toString().contains(kScrobbleSecret));
    // By now the token request has been sent: its parameters are in the body, not in the address,
    // and the secret is not among them.
    for (const auto& r : server.requests()) {
        EXPECT_FALSE(r.body.contains(QUrl::toPercentEncoding(kScrobbleSecret)));
        EXPECT_TRUE(r.query().isEmpty());
    }

    // The wait comes before the attempt: one millisecond short of 10 s there is still no session
    // request, and the next millisecond brings the first.
    advance(9999ms, 0, authorizing);
    advance(1ms, 1, authorizing);  // 10 s: not yet approved
    advance(10s, 2, authorizing);  // 20 s
    advance(5s, 2, authorizing);   // 25 s: the user approves
    approved = true;
    // Approval alone ends nothing, because the service learns of it just by asking again.
    EXPECT_FALSE(authorizing.isCompleted());
    advance(5s, 3, authorizing);  // 30 s
    ASSERT_TRUE(waitUntil([&] { return authorizing.isCompleted(); }));
    // Awaiting the finished future rethrows a failure, so this line fails the test if the
    // authorisation ended with an error.
    awaitSync(toTask(authorizing));  // no failure

    EXPECT_TRUE(lastfm->isAuthorized());
    // The watched state has followed the service from false to true without being read anew.
    EXPECT_TRUE(manager.state());
    EXPECT_EQ(settings->secure->entries().value(PreferenceKeys::lastFmSessionKey),
              u"granted-key"_s);
    EXPECT_EQ(settings->service->getString(PreferenceKeys::lastFmUsername), u"user"_s);
    // The successful attempt must not leave another wait behind.
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A later start is authorised from the stored session, without the browser.
    auto restarted = std::make_shared<LastfmService>(settings->service, network, options, &clock);
    // A second service over the same settings stands for the next start of the program. The count
    // of opened pages stays at 1.
    awaitSync(restarted->init());
    EXPECT_TRUE(restarted->isAuthorized());
    EXPECT_EQ(browser.opener->opened.size(), 1);
}

TEST_F(LastfmAuthorizationTest, APollEndsWithAFailureAtTheTimeLimitOrWhenANewerOneStarts) {
    auto authorizing = startFuture(expose->authorizeLastFm(kScrobbleKey, kScrobbleSecret));
    ASSERT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 1; }));
    // Attempts fall at 10, 20 and so on up to 110 s, which makes 11, and the poll is still waiting
    // afterwards.
    for (int attempt = 1; attempt <= 11; ++attempt) advance(10s, attempt, authorizing);  // 110 s
    EXPECT_FALSE(authorizing.isCompleted());
    // At 120 s the time limit comes first: the count remains 11 and the future completes instead
    // of setting another timer.
    advance(10s, 11, authorizing);  // 120 s: no further attempt
    ASSERT_TRUE(authorizing.isCompleted());
    try {
        awaitSync(toTask(authorizing));
        ADD_FAILURE() << "the time-out must reach the caller";
    } catch (const LastfmAuthorizationException& error) {
        EXPECT_EQ(error.reason(), LastfmAuthorizationException::Reason::timedOut);
    }
    EXPECT_FALSE(lastfm->isAuthorized());
    // The time-out stores no session, but the key entered at the start stays in the settings.
    EXPECT_FALSE(settings->service->getString(PreferenceKeys::lastFmSessionKey));
    EXPECT_EQ(settings->service->getString(PreferenceKeys::lastFmApiKey), kScrobbleKey);

    // A second authorisation ends the first one's poll at once.
    server.clearRequests();
    auto older = startFuture(expose->authorizeLastFm(kScrobbleKey, kScrobbleSecret));
    ASSERT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 2; }));
    // The requests were cleared, so this attempt counts as number 1 again.
    advance(10s, 1, older);
    auto newer = startFuture(expose->authorizeLastFm(u"other-key"_s, kScrobbleSecret));
    // The clock is not moved here: the older poll has to end because of the newer start and not by
    // its next timer.
    ASSERT_TRUE(waitUntil([&] { return older.isCompleted(); }));
    try {
        awaitSync(toTask(older));
        ADD_FAILURE() << "the older poll must fail";
    } catch (const LastfmAuthorizationException& error) {
        EXPECT_EQ(error.reason(), LastfmAuthorizationException::Reason::superseded);
    }
    ASSERT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 3; }));
    // The newer authorisation holds the latest token, tok-3, so its first attempt is granted. The
    // count of 2 is one attempt of the older poll plus this one.
    approved = true;
    advance(10s, 2, newer);
    ASSERT_TRUE(waitUntil([&] { return newer.isCompleted(); }));
    awaitSync(toTask(newer));
    EXPECT_TRUE(lastfm->isAuthorized());
    // Still 2 at the end: the superseded poll sent nothing more after it failed.
    EXPECT_EQ(sessionRequests(), 2);
}

// Covers failures before the poll: an answer without a usable token, and a token whose page cannot
// be opened. Each has its own exception type, and neither may leave a timer behind.
TEST_F(LastfmAuthorizationTest, AnAuthorisationThatCannotStartFailsWithoutPolling) {
    struct Case {
        const char* name;
        std::optional<QByteArray> tokenAnswer;  // none: the server's token
        QUrl page;
        bool scrobbleFailure;  // else the page could not be opened
    };
    const std::vector<Case> cases{
        {"no token in the answer", QByteArray(R"({"tok":"x"})"), QUrl(u"https://auth.test/"_s),
         true},
        {"not JSON", QByteArray("token=x"), QUrl(u"https://auth.test/"_s), true},
        {"a page that is not a web address", std::nullopt, QUrl(u"file:///tmp/auth"_s), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The page is part of the options, so the services have to be built again for each case.
        options.endpoints.lastFmAuthPage = test.page;
        makeServices();
        if (test.tokenAnswer)
            server.on("POST", u"/2.0/"_s, LoopbackResponse::json(*test.tokenAnswer));
        else
            installLastfm();
        bool scrobbleFailure = false, pageFailure = false;
        try {
            awaitSync(expose->authorizeLastFm(kScrobbleKey, kScrobbleSecret));
        } catch (const ScrobbleException&) {
            scrobbleFailure = true;
        } catch (const LastfmAuthorizationException& error) {
            // Other reasons leave the flag false, so a time-out, for example, would fail the case.
            pageFailure = error.reason() == LastfmAuthorizationException::Reason::noBrowser;
        }
        EXPECT_EQ(scrobbleFailure, test.scrobbleFailure);
        // Exactly one of the two failures is expected in each case.
        EXPECT_EQ(pageFailure, !test.scrobbleFailure);
        // In the first two cases there is no token to open a page with; in the last one the file
        // address is turned down before it reaches the opener.
        EXPECT_TRUE(browser.opener->opened.isEmpty());
        EXPECT_EQ(clock.pendingTimers(), 0);
    }
}

// What reaches the services: a title with an artist and a name; never a station as a track,
// an announcement without an artist, nor the empty listen of a stop.
TEST_F(ScrobblingTest, OnlyListensWithAnArtistAndATrackAreSent) {
    storeEverything(true, true);
    auto engine = std::make_shared<FakePlayerEngine>();
    // The player gets the real ExposeService as its reporter, so these listens take the same path
    // as the direct calls further down.
    auto player =
        PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock, {.reporter = expose});
    auto service = player.service;
    awaitSync(service->init());
    const Audio station(AudioData{.url = u"http://radio.test/x"_s,
                                  .audioType = AudioType::radio,
                                  .title = u"Radio X"_s,
                                  .uuid = u"x"_s,
                                  .language = u"german"_s});
    const Audio song(
        AudioData{.path = u"/music/song.mp3"_s, .title = u"Song"_s, .artist = u"Band"_s});

    awaitSync(service->play({station}, u"radio"_s));
    awaitSync(service->play({song}, u"q"_s));
    // Playing does not wait for its report, so the test does. The three requests all belong to the
    // song; had the station been reported as well, the order checked below would differ.
    ASSERT_TRUE(server.waitForRequests(3));
    awaitSync(service->stop());
    // An announced title without " - " names no track; blank names are none either.
    awaitSync(expose->exposeTitleOnline(u"Morning Show"_s, QString()));
    awaitSync(expose->exposeTitleOnline(u" "_s, u"Track"_s));
    // Reports go out in order: once this one is in, nothing of the others is still to come.
    awaitSync(expose->exposeTitleOnline(u"Band"_s, u"Next"_s));
    // Three requests for "Song" and three for "Next" make six. The two incomplete titles before
    // "Next" would have been sent ahead of it and so would show up in the list.
    ASSERT_TRUE(server.waitForRequests(6));

    EXPECT_EQ(calls(), (QStringList{u"lastfm:track.scrobble"_s, u"listenbrainz:single"_s,
                                    u"listenbrainz:playing_now"_s, u"lastfm:track.scrobble"_s,
                                    u"listenbrainz:single"_s, u"listenbrainz:playing_now"_s}));
    QStringList sent;
    // Brings both formats into the form "artist|track", so one list shows what each service was
    // told.
    for (const auto& r : server.requests()) {
        if (r.path() == u"/2.0/"_s) {
            sent << scrobbleField(r, u"artist"_s) + u'|' + scrobbleField(r, u"track"_s);
        } else {
            // A missing level in the JSON gives empty values, which would appear as a bare "|" in
            // the comparison.
            const QJsonObject track = scrobbleJson(r.body)
                                          .value(u"payload"_s)
                                          .toArray()
                                          .at(0)
                                          .toObject()
                                          .value(u"track_metadata"_s)
                                          .toObject();
            sent << track.value(u"artist_name"_s).toString() + u'|' +
                        track.value(u"track_name"_s).toString();
        }
    }
    EXPECT_EQ(sent, (QStringList{u"Band|Song"_s, u"Band|Song"_s, u"Band|Song"_s, u"Band|Next"_s,
                                 u"Band|Next"_s, u"Band|Next"_s}));
}

// --- The player does not wait for reports
// ---------------------------------------------------------------------------

TEST_F(ScrobblingTest, WithASilentServerPlayAndStopEndAtOnceAndTheNextPressToggles) {
    // Twice the 5 s allowed below, so a player that waited for the report would clearly exceed the
    // limit. The services are rebuilt for the new time-out to apply, and the credentials follow
    // because rebuilding empties the settings.
    options.transferTimeout = 10s;
    makeServices();
    storeEverything(true, true);
    server.on("POST", u"/2.0/"_s, LoopbackResponse::stallForever());
    auto engine = std::make_shared<FakePlayerEngine>();
    auto player =
        PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock, {.reporter = expose});
    auto service = player.service;
    awaitSync(service->init());

    QElapsedTimer elapsed;
    elapsed.start();
    awaitSync(service->play(
        {Audio(AudioData{.path = u"/music/a.mp3"_s, .title = u"a"_s, .artist = u"Band"_s})},
        u"q"_s));
    // The first play counts as done although its report is still open; the next press must then
    // toggle instead of starting the title again.
    EXPECT_FALSE(service->firstPlay());
    // Drops the calls made by play, so that the list holds the effect of the button press alone.
    engine->calls.clear();
    awaitSync(service->playOrPause());
    EXPECT_EQ(engine->calls, QStringList{u"playOrPause"_s});
    awaitSync(service->stop());
    // Covers play, the press and stop together, measured in real time rather than with the manual
    // clock.
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(engine->calls.last(), u"stop"_s);
    // The report did go out and is still waiting.
    ASSERT_TRUE(server.waitForRequests(1));
    // The listens for ListenBrainz wait behind the unanswered scrobble, so there is one request
    // and no more.
    EXPECT_EQ(calls(), QStringList{u"lastfm:track.scrobble"_s});
}

}  // namespace

// Keys and tokens, in a header or in the body, never reach another server by a redirect; one
// within the service's origin is followed.
TEST(ScrobbleHttpTest, CredentialsNeverFollowARedirectToAnotherOrigin) {
    // Two servers on the same host differ in their port, which is enough to make them different
    // origins.
    LoopbackHttpServer service;
    LoopbackHttpServer elsewhere;
    elsewhere.on("POST", u"/1/submit-listens"_s, LoopbackResponse::json(R"({"status":"ok"})"));
    auto network = std::make_shared<QNetworkAccessManager>();
    // Builds a new request on each call. One credential is in the header and one in the body, as
    // the two services do it.
    auto post = [&]() {
        ScrobbleHttp::Headers headers{{"Authorization", "Token secret-token"}};
        return ScrobbleHttp::post(network, service.url(u"/1/submit-listens"_s), headers,
                                  "sk=secret-session", u"ListenBrainz"_s, u"submit-listens"_s,
                                  std::chrono::seconds(10));
    };
    // Clients commonly turn a POST into a GET after 302, which drops the body, while 307 and 308
    // keep method and body. Both ways must be refused.
    for (const int status : {302, 307, 308}) {
        SCOPED_TRACE(status);
        service.on("POST", u"/1/submit-listens"_s,
                   LoopbackResponse::redirect(elsewhere.url(u"/1/submit-listens"_s), status));
        try {
            awaitSync(post());
            ADD_FAILURE() << "the redirect was followed";
        } catch (const ScrobbleException& e) {
            EXPECT_TRUE(e.message().contains(u"another server"_s)) << e.what();
        }
        // Passes when no request arrived at all; if one did, it must carry neither the header nor
        // the body with the secrets.
        for (const LoopbackRequest& request : elsewhere.requests()) {
            EXPECT_FALSE(request.hasHeader("Authorization"));
            EXPECT_FALSE(request.body.contains("secret"));
        }
    }
    // The relative target resolves to the same server. Status 307 keeps the method, so the answer
    // for the new path is registered for POST.
    service.on("POST", u"/1/submit-listens"_s,
               LoopbackResponse::redirect(QUrl(u"/2/submit-listens"_s), 307));
    service.on("POST", u"/2/submit-listens"_s, LoopbackResponse::json(R"({"status":"ok"})"));
    EXPECT_EQ(awaitSync(post()).status, 200);
    ASSERT_EQ(service.requestsTo(u"/2/submit-listens"_s).size(), 1);
    // Within the same origin the token has to come along, or the service would turn the redirected
    // request down.
    EXPECT_EQ(service.requestsTo(u"/2/submit-listens"_s).first().header("Authorization"),
              "Token secret-token");
}
