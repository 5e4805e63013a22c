/*
 * Checks that the hooks and services which the radio part installs in the shared registry behave
 * as the shell's own views expect. Each test serves loopback hosts or goes offline, calls start()
 * and then install(), and only afterwards uses a seam through the registry, a hook or a real
 * widget. Results are read from the outside: the requests a host received, what the scope still
 * holds, or the calls a recording search port wrote down. Root scope and registry are shared by
 * the whole process, so the fixture takes the root back after each test.
 */
#include "radio/radio_scope_test_util.h"

#include "app/play_anywhere/registry_play_anywhere_sources.h"
#include "app/radio_shell_seams.h"
#include "app/shell_command_hooks.h"
#include "common/navigation/routing_manager.h"
#include "common/view/buttons/starred_stations_source.h"
#include "common/view/controls/tap_able_text.h"
#include "l10n/localization_scope.h"
#include "local_audio/view/metadata/meta_data_content.h"
#include "radio/manager/similar_station_manager.h"
#include "radio/view/radio_page_tag_bar.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/recording_search_port_base.h"
#include "support/wait.h"

namespace {

// The search calls of the shell's views, as text, in order.
class SeamsRecordingSearchPort : public RecordingSearchPortBase {
public:
    // One list for every setter, so a single comparison checks both which calls were made and
    // their sequence.
    QStringList calls;
    AudioType audioType() const override { return AudioType::radio; }
    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString) override {
        co_return std::nullopt;
    }

protected:
    void setAudioType(AudioType type) override { calls << u"audioType:%1"_s.arg(int(type)); }
    void setSearchType(SearchType type) override { calls << u"searchType:%1"_s.arg(int(type)); }
    void setSearchQuery(const std::optional<QString>&) override { calls << u"query"_s; }
    // The station count is recorded beside the name, because a caller that knows only a tag's text
    // still has to supply a count.
    void setTag(const std::optional<RadioTagRecord>& tag) override {
        calls << (tag ? u"tag:%1,%2"_s.arg(tag->name).arg(tag->stationCount) : u"tag:none"_s);
    }
    void searched(SearchChange::Run run) override {
        calls << (run == SearchChange::Run::afresh ? u"search:clear"_s : u"search"_s);
    }
};

// The seams as the shell registers them, on the test's scope as the root.
class RadioShellSeamsTest : public RadioScopeTest {
protected:
    // The seams are registered without being handed a scope, so the root is set first. Call this
    // after start().
    void install() {
        StateScope::setRoot(scope.get());
        RadioShellSeams::install(ServiceRegistry::instance());
    }
    // The root is a bare pointer to the fixture's scope, so it is cleared before the base class
    // tears down and cannot be left dangling.
    void TearDown() override {
        StateScope::setRoot(nullptr);
        RadioScopeTest::TearDown();
    }
    // Adds up all hosts, since it matters how often a station was looked up and not which host
    // answered. Counts are cumulative within a test.
    int stationLookups() {
        int n = 0;
        for (const auto& h : hosts) n += int(h->requestsTo(u"/json/stations/byuuid"_s).size());
        return n;
    }
};

TEST_F(RadioShellSeamsTest, PlayAnywhereFindsStationsThroughTheStationManagerFirst) {
    serveHosts({u"de1.directory.test"_s});
    start();
    install();
    // Only this exact query returns a station; the fallback below answers everything else with an
    // empty list, which means not found rather than failed.
    host(0).on("GET", u"/json/stations/byuuid?uuids=known"_s,
               LoopbackResponse::json(radioStations({radioStation(u"known"_s)})));
    host(0).setFallback([](const LoopbackRequest&) { return LoopbackResponse::json("[]"); });
    RegistryPlayAnywhereSources sources;

    const auto known = radioSync(sources.findStation(u"known"_s));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->uuid(), u"known"_s);
    EXPECT_EQ(stationLookups(), 1);  // the manager's answer is taken as it is

    // None from the manager: the directory is asked once more, and none it is.
    EXPECT_EQ(radioSync(sources.findStation(u"gone"_s)), std::nullopt);
    // One lookup for "known" plus two for "gone", the manager's and the directory's own, make
    // three.
    EXPECT_EQ(stationLookups(), 3);
}

TEST_F(RadioShellSeamsTest, PlayAnywhereFindsAStarredStationOffline) {
    offline();
    start();
    install();
    // Stored straight through the DAO before the lookup; with no connection, no host can supply
    // this station.
    radioSync(dao->insertStarredStation(radioAudio(u"fav"_s, u"jazz"_s)));
    RegistryPlayAnywhereSources sources;

    // The station manager fails without a connection; that counts as no station.
    const auto fav = radioSync(sources.findStation(u"fav"_s));
    ASSERT_TRUE(fav);
    EXPECT_EQ(fav->title(), u"Station fav"_s);
}

TEST_F(RadioShellSeamsTest, NextStationCommandFindsASimilarStation) {
    serveHosts({u"de1.directory.test"_s});
    start();
    // Registered before install() to stand for hooks that another part has already filled in.
    // Installing has to add to this object and must not replace it, which the pointer comparison
    // below checks.
    auto earlier = std::make_shared<ShellCommandHooks>();
    QList<AudioType> searched;
    earlier->setSearchAudioType = [&searched](AudioType type) { searched.append(type); };
    ServiceRegistry::instance().registerInstance(earlier);
    install();
    // Every request gets the same station. It shares the tag "rock" with the one playing but has
    // another uuid, so it qualifies as similar.
    host(0).setFallback([](const LoopbackRequest&) {
        return LoopbackResponse::json(radioStations({radioStation(u"next"_s, u"rock"_s)}));
    });

    auto hooks = ShellCommandHooks::registered();
    ASSERT_EQ(hooks, earlier);
    ASSERT_TRUE(hooks->setSearchAudioType);  // the search's hook stays
    const auto found = radioSync(hooks->findSimilarStation(radioAudio(u"self"_s, u"rock"_s)));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->uuid(), u"next"_s);
    // Kept only while it searched.
    settle();
    EXPECT_FALSE(scope->contains(similarStationManagerProvider));
}

TEST_F(RadioShellSeamsTest, AStationClickIsReportedOncePerCall) {
    serveHosts({u"de1.directory.test"_s});
    start();
    install();
    host(0).setFallback([](const LoopbackRequest&) { return LoopbackResponse::json("{}"); });

    ServiceRegistry::instance().get<StationClicks>()->clickStation(u"s1"_s);
    ASSERT_TRUE(host(0).waitForRequests(1));
    // A second station's click comes after any repeat of the first.
    ServiceRegistry::instance().get<StationClicks>()->clickStation(u"s2"_s);
    ASSERT_TRUE(waitUntil([&] { return !host(0).requestsTo(u"/json/url/s2"_s).isEmpty(); }));
    settle();
    // Exactly two requests for two clicks: a repeated report of "s1" would have made it three.
    ASSERT_EQ(host(0).requestCount(), 2);
    EXPECT_EQ(host(0).requests().front().path(), u"/json/url/s1"_s);
}

TEST_F(RadioShellSeamsTest, StarButtonsFollowTheStarredStations) {
    offline();  // starring needs no directory
    start();
    install();
    radioSync(dao->insertStarredStation(radioAudio(u"old"_s, u"jazz"_s)));
    auto stars = StarredStationsSource::find(scope->services());
    ASSERT_TRUE(stars);
    // The source may have its first set by the time it is returned.
    int changes = 0;
    QObject::connect(stars.get(), &StarredStationsSource::changed, [&changes] { ++changes; });
    // Polls, because the set is updated asynchronously, and compares whole sets, so a surplus uuid
    // fails as well as a missing one.
    const auto starredBecomes = [&](const QSet<QString>& wanted) {
        return waitUntil([&] { return stars->starredUuids() == wanted; });
    };
    EXPECT_TRUE(starredBecomes({u"old"_s}));

    // The first load may or may not have been signalled after the connection was made, so counting
    // starts again here. From now on each toggle has to add exactly one: 1 after "new" is starred,
    // 2 after "old" is unstarred.
    changes = 0;
    stars->toggleStarredStation(radioAudio(u"new"_s, u"rock"_s));
    EXPECT_TRUE(starredBecomes({u"old"_s, u"new"_s}));
    EXPECT_EQ(changes, 1);
    stars->toggleStarredStation(radioAudio(u"old"_s, u"jazz"_s));
    EXPECT_TRUE(starredBecomes({u"new"_s}));
    EXPECT_EQ(changes, 2);
}

TEST_F(RadioShellSeamsTest, AStationsMetadataDialogSearchesByATappedTag) {
    offline();
    start();
    LocalizationScope l10n{QStringList{u"en"_s}};
    auto search = std::make_shared<SeamsRecordingSearchPort>();
    ServiceRegistry::instance().registerInstance<SearchPort>(search);
    auto pageIds = std::make_shared<FakePageIdStore>(u"radio"_s);
    // Overridden before anything reads the provider, so the manager is built on the fake store.
    scope->overrideWith(routingManagerProvider, [pageIds] {
        return std::make_unique<RoutingManager>(pageIds, &labelRouter);
    });
    install();
    scope->read(routingManagerProvider).router();

    MetaDataContent content(
        *scope,
        radioAudio(u"s"_s,
                   u"jazz,smooth jazz,bebop,classic rock,hardrock,a-rather-long-tag-name-here"_s));
    // The qualified call picks QWidget's own show(), whatever the class declares under that name.
    // The dialog has to be shown and its events processed before a tag can be visible and take a
    // click.
    content.QWidget::show();
    QCoreApplication::processEvents();
    auto* bar = content.findChild<RadioPageTagBar*>();
    ASSERT_TRUE(bar);
    const auto tags = bar->findChildren<TapAbleText*>();
    ASSERT_EQ(tags.size(), 6);
    ASSERT_TRUE(tags.at(1)->isVisible());
    QTest::mouseClick(tags.at(1), Qt::LeftButton, {}, tags.at(1)->rect().center());
    // The tag comes after both types and the run comes last, so the search already has its full
    // setup when it starts. No query is set. The dialog has only the tag's text, and the count
    // arrives as 1.
    EXPECT_EQ(search->calls, (QStringList{u"audioType:%1"_s.arg(int(AudioType::radio)),
                                          u"searchType:%1"_s.arg(int(SearchType::radioTag)),
                                          u"tag:smooth jazz,1"_s, u"search:clear"_s}));
    // The tap also has to navigate to the search page. For an empty list value() returns an empty
    // string, so a missing write fails the comparison instead of reading out of range.
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"searchPageId"_s);
}

}  // namespace
