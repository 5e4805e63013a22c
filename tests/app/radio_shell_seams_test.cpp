#include "radio/radio_scope_test_util.h"

#include "app/play_anywhere/registry_play_anywhere_sources.h"
#include "app/radio_shell_seams.h"
#include "app/shell_command_hooks.h"
#include "common/view/buttons/starred_stations_source.h"
#include "radio/manager/similar_station_manager.h"

namespace {

// The seams as the shell registers them, on the test's scope as the root.
class RadioShellSeamsTest : public RadioScopeTest {
protected:
    void install() {
        StateScope::setRoot(scope.get());
        RadioShellSeams::install(ServiceRegistry::instance());
    }
    void TearDown() override {
        StateScope::setRoot(nullptr);
        RadioScopeTest::TearDown();
    }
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
    EXPECT_EQ(stationLookups(), 3);
}

TEST_F(RadioShellSeamsTest, PlayAnywhereFindsAStarredStationOffline) {
    offline();
    start();
    install();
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
    auto earlier = std::make_shared<ShellCommandHooks>();
    QList<AudioType> searched;
    earlier->setSearchAudioType = [&searched](AudioType type) { searched.append(type); };
    ServiceRegistry::instance().registerInstance(earlier);
    install();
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
    QTest::qWait(0);
    EXPECT_FALSE(scope->contains(similarStationManagerProvider));
}

TEST_F(RadioShellSeamsTest, AStationClickIsReportedOncePerCall) {
    serveHosts({u"de1.directory.test"_s});
    start();
    install();
    host(0).setFallback([](const LoopbackRequest&) { return LoopbackResponse::json("{}"); });

    ServiceRegistry::instance().get<StationClicks>()->clickStation(u"s1"_s);
    ASSERT_TRUE(host(0).waitForRequests(1));
    QTest::qWait(50);
    ASSERT_EQ(host(0).requestCount(), 1);
    EXPECT_EQ(host(0).requests().front().path(), u"/json/url/s1"_s);
}

TEST_F(RadioShellSeamsTest, StarButtonsFollowTheStarredStations) {
    offline();  // starring needs no directory
    start();
    install();
    radioSync(dao->insertStarredStation(radioAudio(u"old"_s, u"jazz"_s)));
    auto stars = StarredStationsSource::find();
    ASSERT_TRUE(stars);
    // The source may have its first set by the time it is returned.
    int changes = 0;
    QObject::connect(stars.get(), &StarredStationsSource::changed, [&changes] { ++changes; });
    const auto starredBecomes = [&](const QSet<QString>& wanted) {
        for (int i = 0; i < 250 && stars->starredUuids() != wanted; ++i) QTest::qWait(20);
        return stars->starredUuids() == wanted;
    };
    EXPECT_TRUE(starredBecomes({u"old"_s}));

    changes = 0;
    stars->toggleStarredStation(radioAudio(u"new"_s, u"rock"_s));
    EXPECT_TRUE(starredBecomes({u"old"_s, u"new"_s}));
    EXPECT_EQ(changes, 1);
    stars->toggleStarredStation(radioAudio(u"old"_s, u"jazz"_s));
    EXPECT_TRUE(starredBecomes({u"new"_s}));
    EXPECT_EQ(changes, 2);
}

}  // namespace
