/*
 * Runs the release check and the contributors list against canned answers from a loopback HTTP
 * server, with a table test of the version comparison beside them. The fixture registers a
 * ReleaseApiClient factory that points at that server, so a request started by a manager, a page
 * or the side-panel tile ends up there. A test sets the answer first, then makes the manager ask
 * by watching, invalidating, refreshing or clicking, and waits for loading to end before it looks
 * at the state. One server and one scope serve a whole test, so later cases inherit recorded
 * requests and loaded state unless these are cleared.
 */
#include "l10n/app_localizations.h"
#include "settings/data/project_info.h"
#include "settings/data/version_compare.h"
#include "settings/manager/contributors_manager.h"
#include "settings/manager/latest_release_manager.h"
#include "settings/service/release_api_client.h"
#include "settings/settings_view_fixture.h"
#include "settings/view/about_dialog.h"
#include "support/loopback_http_server.h"

#include "settings/view/settings_button.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

namespace {

const QString kReleasesPath = u"/repos/brimwell/tavelune/releases"_s;
const QString kContributorsPath = u"/repos/brimwell/tavelune/contributors"_s;

// Both texts are pasted in unescaped, so the tag must hold no quote or backslash and the assets
// must already be a JSON array.
QByteArray releaseJson(const QString& tag, const QString& assets = u"[]"_s,
                       bool prerelease = false) {
    return (u"[{\"tag_name\":\""_s + tag + u"\",\"prerelease\":"_s +
            (prerelease ? u"true"_s : u"false"_s) + u",\"draft\":false,\"assets\":"_s + assets +
            u"}]"_s)
        .toUtf8();
}

class ReleaseCheckTest : public SettingsViewTest {
protected:
    LoopbackHttpServer server;

    // The base set-up goes first, then the factory, so that a provider read by a test finds this
    // client. The lambda holds the network manager and the address by value because it runs after
    // SetUp has returned.
    void SetUp() override {
        SettingsViewTest::SetUp();
        auto network = std::make_shared<QNetworkAccessManager>();
        const QUrl base = server.baseUrl();
        ServiceRegistry::instance().registerFactory<ReleaseApiClient>([network, base] {
            // The silent-server case below depends on this two-second limit to end in an error.
            return std::make_shared<ReleaseApiClient>(network, base, std::chrono::seconds(2));
        });
    }

    // Keeps the watch in a local until the state has been copied out. A wait that runs out is
    // recorded as a failure but still returns the loading state, so callers test isData or
    // hasError before they take the value.
    AsyncValue<LatestReleaseState> check() {
        auto watch = scope->watch(latestReleaseManagerProvider);
        EXPECT_TRUE(waitUntil([&] { return !watch.state().isLoading(); }));
        return watch.state();
    }
};

TEST(VersionCompareTest, ComparesPartByPartWithMissingPartsAsZero) {
    struct Case {
        const char* candidate;
        const char* installed;
        bool newer;
    };
    // Parts compare as numbers: 10 beats 9, though as text it would sort first. 3.0.1000 against
    // 3.1.0 rules out packing the parts into one number: with a factor of 100 per place it would
    // be 31000 against 30100 and wrongly newer. The long row of nines exceeds a 64-bit integer and
    // must still win. Text that is not a plain version, on either side, gives false.
    const std::vector<Case> cases{
        {"v3.1.0", "3.0.9", true},
        {"3.0.10", "3.0.9", true},
        {"3.0.9", "3.0.9", false},
        {"3.1", "3.0.9", true},
        {"3.1", "3.1.0", false},
        {"3.0.1000", "3.1.0", false},
        {"3.0.0.1", "3.0.0", true},
        {"v003.01.0", "3.1", false},
        {"99999999999999999999999.0", "3.0", true},
        {"3.1.0-beta", "3.0.9", false},
        {"latest", "3.0.9", false},
        {"3..1", "3.0.9", false},
        {"3.1.0", "not-a-version", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " vs " + c.installed);
        EXPECT_EQ(VersionCompare::isNewer(QString::fromLatin1(c.candidate),
                                          QString::fromLatin1(c.installed)),
                  c.newer);
    }
}

TEST_F(ReleaseCheckTest, TheNewestReleaseAloneDecidesTheUpdateAndSumsItsDownloads) {
    struct Case {
        const char* name;
        QByteArray body;
        LatestReleaseState expected;
    };
    // The expected state reads tag, downloads, update available, with 3.0.9 as the installed
    // version. A pre-release is no update even with a higher number. In the asset sum the entry
    // without a count and the -3 both add 0, so 5 + 7 gives 12. For the huge counts the total
    // itself is capped: two counts cut to half the maximum each would otherwise add up to the
    // maximum minus 1.
    const std::vector<Case> cases{
        {"leading v", releaseJson(u"v3.1.0"_s), {u"v3.1.0"_s, 0, true}},
        {"patch as a number", releaseJson(u"3.0.10"_s), {u"3.0.10"_s, 0, true}},
        {"equal", releaseJson(u"3.0.9"_s), {u"3.0.9"_s, 0, false}},
        {"no release", "[]", {std::nullopt, 0, false}},
        {"two parts", releaseJson(u"3.1"_s), {u"3.1"_s, 0, true}},
        {"pre-release", releaseJson(u"3.2.0"_s, u"[]"_s, true), {u"3.2.0"_s, 0, false}},
        {"no version", releaseJson(u"nightly/../x?y"_s), {u"nightly/../x?y"_s, 0, false}},
        {"assets summed, missing counts as 0",
         releaseJson(
             u"3.0.9"_s,
             uR"([{"download_count":5},{"download_count":7},{"name":"x"},{"download_count":-3}])"_s),
         {u"3.0.9"_s, 12, false}},
        {"huge counts",
         releaseJson(u"3.0.9"_s, uR"([{"download_count":1e300},{"download_count":1e300}])"_s),
         {u"3.0.9"_s, std::numeric_limits<qint64>::max() / 2, false}},
        {"no tag", R"([{"assets":[]}])", {std::nullopt, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the cases; without this the count of 1 below would hold for the
        // first case alone.
        server.clearRequests();
        server.on("GET", kReleasesPath, LoopbackResponse::json(c.body));
        // Must follow server.on, since the renewed manager asks the server again. Without it the
        // state of the previous case would be checked a second time.
        scope->invalidate(latestReleaseManagerProvider);
        const auto state = check();
        ASSERT_TRUE(state.isData()) << state.errorText().toStdString();
        EXPECT_EQ(state.requireValue(), c.expected);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].queryItems().queryItemValue(u"per_page"_s), u"1"_s);
    }
}

TEST_F(ReleaseCheckTest, FailuresBecomeTheErrorStateAndRefreshChecksAgain) {
    // The third body is valid JSON with a usable tag, but an object where a list is due. It has to
    // fail like the others and not pass for a release.
    const std::vector<std::pair<const char*, LoopbackResponse>> failures{
        {"rate limit", LoopbackResponse::json(R"({"message":"API rate limit exceeded"})", 403)},
        {"not JSON", LoopbackResponse::text("<html>")},
        {"not a list", LoopbackResponse::json(R"({"tag_name":"3.1.0"})")},
        {"silent server", LoopbackResponse::stallForever()},
    };
    for (const auto& [name, response] : failures) {
        SCOPED_TRACE(name);
        server.on("GET", kReleasesPath, response);
        scope->invalidate(latestReleaseManagerProvider);
        const auto state = check();
        EXPECT_TRUE(state.hasError());
    }
    // 403 names the status, not the query.
    server.on("GET", kReleasesPath, LoopbackResponse::withStatus(403));
    scope->invalidate(latestReleaseManagerProvider);
    EXPECT_TRUE(check().errorText().contains(u"403"_s));

    server.on("GET", kReleasesPath,
              LoopbackResponse::json(releaseJson(u"3.1.0"_s, uR"([{"download_count":4}])"_s)));
    // The other way to ask again: the manager itself repeats the check and replaces its error with
    // data, with no invalidation of the provider. Awaiting it means the state can be read at once.
    awaitSync(scope->read(latestReleaseManagerProvider).refresh());
    const auto state = scope->read(latestReleaseManagerProvider).state();
    ASSERT_TRUE(state.isData());
    EXPECT_EQ(state.requireValue(), (LatestReleaseState{u"3.1.0"_s, 4, true}));
}

// Offline, the warning beside Settings says so in the user's language, never with the raw
// request failure; a click checks again. TAVELUNE_SCREENSHOT_DIR: the warning with its tip.
TEST_F(ReleaseCheckTest, AFailedCheckWarnsInTheUsersLanguage) {
    // Set before the tile is built, so that its tip is made in Japanese. The end of the test goes
    // back to English.
    l10n.setPreferredLocales({u"ja"_s});
    server.on("GET", kReleasesPath, LoopbackResponse::dropConnection());
    auto* tile = show(new SettingsTile(*scope));
    auto* update = tile->findChild<UpdateButton*>();
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(waitUntil([&] { return update->shown() == UpdateButton::Shown::failed; }));
    const QString tip = update->button()->toolTip();
    EXPECT_EQ(tip, AppLocalizations::of().releaseCheckFailed());
    // The comparison with the catalogue would also hold if both were English; the Japanese opening
    // words prove that the locale took effect.
    EXPECT_TRUE(tip.startsWith(u"新しいバージョン"_s)) << tip.toStdString();
    EXPECT_FALSE(tip.contains(u"http"_s)) << tip.toStdString();

    const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        window->resize(420, 160);
        tile->resize(260, 60);
        settle();
        // No pointer hovers in a test, so the tip is opened by hand, 4 pixels below the button.
        QToolTip::showText(update->button()->mapToGlobal(QPoint(0, update->button()->height() + 4)),
                           tip, update->button());
        settle();
        QPixmap shot(window->size());
        shot.fill(Qt::white);
        QPainter painter(&shot);
        window->render(&painter);
        // The tip is a top-level window of its own and is absent from the rendered window, so it
        // is painted on top at its place in window coordinates. QTipLabel is private to Qt and can
        // be recognised only by its class name.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible())
                top->render(&painter, window->mapFromGlobal(top->pos()));
        }
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        QDir().mkpath(out);
        EXPECT_TRUE(shot.save(out + u"/release-check-offline-ja.png"_s));
        QToolTip::hideText();
    }

    // The answer is swapped before the click, because the click starts the request. The tag equals
    // the installed version, so the button ends up showing nothing.
    server.on("GET", kReleasesPath, LoopbackResponse::json(releaseJson(u"3.0.9"_s)));
    update->button()->click();
    EXPECT_TRUE(waitUntil([&] { return update->shown() == UpdateButton::Shown::nothing; }));
    l10n.setPreferredLocales({u"en"_s});
}

TEST_F(ReleaseCheckTest, AReleaseTagIsOneEncodedSegmentOfAnHttpsPage) {
    const ProjectInfo& project = ProjectInfo::current();
    EXPECT_EQ(project.releasePage(u"v3.1.0"_s).toString(),
              project.repositoryPage.toString() + u"/releases/tag/v3.1.0"_s);
    // A tag full of URL syntax. With its slashes encoded, the two dots are plain text inside one
    // segment and cannot climb the path, and the question mark and hash cannot open a query or a
    // fragment.
    const QUrl odd = project.releasePage(u"../../evil?x=1#y"_s);
    EXPECT_EQ(odd.scheme(), u"https"_s);
    EXPECT_EQ(odd.host(), project.repositoryPage.host());
    EXPECT_TRUE(odd.query().isEmpty());
    EXPECT_TRUE(odd.fragment().isEmpty());
    // The path must be read fully encoded; the default form decodes %2F back to a slash and would
    // hide the difference.
    EXPECT_TRUE(
        odd.path(QUrl::FullyEncoded).endsWith(u"/releases/tag/..%2F..%2Fevil%3Fx%3D1%23y"_s));
}

TEST_F(ReleaseCheckTest,
       ContributorsFollowNextPagesOnTheApiHostOnlyDropBotsAndEndWithTheIconAuthor) {
    // Absolute and on the loopback host, as a followed next link has to be. Page 1 yields ann and
    // drops the bot; page 2 yields bob and drops the number 7 and the entry without a type.
    const QString page2 = server.url(kContributorsPath + u"?anon=false&page=2"_s).toString();
    server.on("GET", kContributorsPath + u"?anon=false"_s, [page2](const LoopbackRequest&) {
        return LoopbackResponse::json(
                   R"([{"login":"ann","id":1,"type":"User","html_url":"https://example.org/ann"},
                       {"login":"dependabot[bot]","id":2,"type":"Bot"}])")
            .withHeader("Link", (u"<"_s + page2 + uR"(>; rel="next", <x>; rel="last")"_s).toUtf8());
    });
    server.on("GET", kContributorsPath + u"?anon=false&page=2"_s, [](const LoopbackRequest&) {
        // A next page elsewhere is not followed.
        return LoopbackResponse::json(R"([{"login":"bob","id":3,"type":"User"}, 7, {"login":"x"}])")
            .withHeader("Link", R"(<https://elsewhere.example/repos/x?page=3>; rel="next")");
    });
    auto watch = scope->watch(contributorsManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return !watch.state().isLoading(); }));
    ASSERT_TRUE(watch.state().isData()) << watch.state().errorText().toStdString();
    QStringList logins;
    for (const Contributor& c : watch.state().requireValue()) logins << c.login;
    EXPECT_EQ(logins, (QStringList{u"ann"_s, u"bob"_s, ProjectInfo::current().iconAuthor.login}));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(ReleaseCheckTest, ContributorPagingEndsOnALoopAndAfterTenPages) {
    // Each page points at the next one, forever.
    server.on("GET", kContributorsPath, [this](const LoopbackRequest& r) {
        // The first request carries no page, which reads as 0, so the chain runs 0, 1, 2 and on
        // without end until the client stops it.
        const int page = r.queryItems().queryItemValue(u"page"_s).toInt();
        const QString next =
            server.url(kContributorsPath + u"?page="_s + QString::number(page + 1)).toString();
        return LoopbackResponse::json(R"([{"login":"p","type":"User"}])")
            .withHeader("Link", (u"<"_s + next + uR"(>; rel="next")"_s).toUtf8());
    });
    auto client = ServiceRegistry::instance().get<ReleaseApiClient>();
    const auto all = awaitSync(client->contributors(u"brimwell"_s, u"tavelune"_s));
    // Each page holds one entry, so the size equals the pages read. It also shows that the client
    // keeps repeated logins.
    EXPECT_EQ(all.size(), ReleaseApiClient::maxContributorPages);
    EXPECT_EQ(server.requests().size(), ReleaseApiClient::maxContributorPages);

    // A page that names itself as the next one.
    server.clearRequests();
    // Has to match the client's first request to the letter. With another query the client would
    // see a new address and ask once more, and the count of 1 would fail.
    const QString self = server.url(kContributorsPath + u"?anon=false"_s).toString();
    server.on("GET", kContributorsPath, [self](const LoopbackRequest&) {
        return LoopbackResponse::json("[]").withHeader(
            "Link", (u"<"_s + self + uR"(>; rel="next")"_s).toUtf8());
    });
    EXPECT_TRUE(awaitSync(client->contributors(u"brimwell"_s, u"tavelune"_s)).isEmpty());
    EXPECT_EQ(server.requests().size(), 1);

    // A failure is the manager's error, kept.
    server.on("GET", kContributorsPath, LoopbackResponse::withStatus(403));
    // First watch of this provider in the test, so it starts its own request and needs no
    // invalidation.
    auto watch = scope->watch(contributorsManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return !watch.state().isLoading(); }));
    EXPECT_TRUE(watch.state().hasError());
}

TEST_F(ReleaseCheckTest, TheContributorsDialogNamesAnUnreachableHostAndNeverTheQuery) {
    // Starting a server and letting it go at the end of the block yields a port where nothing
    // listens, so the connection is refused.
    quint16 closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    // Registers the factory again with another address. A state already loaded is not touched by
    // this, hence the invalidation further down.
    const auto useBase = [](const QUrl& base) {
        auto network = std::make_shared<QNetworkAccessManager>();
        ServiceRegistry::instance().registerFactory<ReleaseApiClient>([network, base] {
            return std::make_shared<ReleaseApiClient>(network, base, std::chrono::seconds(2));
        });
    };
    useBase(QUrl(u"http://127.0.0.1:"_s + QString::number(closedPort)));
    auto* page = show(new AboutPage(*scope));
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->failureText()->text(),
              AppLocalizations::of().appCanNotConnectToHost(u"Tavelune"_s, u"127.0.0.1"_s));

    // An answered request shows its own failure, still without the query.
    useBase(server.baseUrl());
    server.on("GET", kContributorsPath, LoopbackResponse::withStatus(403));
    scope->invalidate(contributorsManagerProvider);
    // Waits for the text as well as for the end of loading, because the earlier failure may still
    // be on show just after the invalidation.
    ASSERT_TRUE(waitUntil(
        [&] { return !page->isLoading() && page->failureText()->text().contains(u"403"_s); }));
    EXPECT_TRUE(page->failureText()->text().contains(u"/contributors"_s));
    EXPECT_FALSE(page->failureText()->text().contains(u"anon"_s));
}

}  // namespace
