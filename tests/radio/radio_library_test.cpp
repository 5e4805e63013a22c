/*
 * Checks how starred stations and favourite tags are stored, going in through the service, the DAO
 * and the state managers. What one of them writes is often read through another: rows() reads the
 * table directly, so a wrong answer of the service can't hide a wrong row. Lists come back in the
 * order of insertion. The managers hold a copy of their list, which goes stale when the DAO writes
 * behind them.
 */
#include "radio_test_util.h"

#include "platform/state/state_scope.h"
#include "radio/manager/radio_fav_tag_manager.h"
#include "radio/manager/radio_star_station_manager.h"

namespace {

class RadioLibrary : public RadioTest {
protected:
    void SetUp() override {
        RadioTest::SetUp();
        makeService();
    }
    QList<StarredStationTableData> rows() {
        return radioSync(db->select<StarredStationTableData>());
    }

    // description and artist are filled although the expected row has no place for them, so a
    // mapping that put them into another column would show up in the comparison.
    Audio fullStation() {
        return Audio(AudioData{.url = u"http://stream/u1"_s,
                               .audioType = AudioType::radio,
                               .imageUrl = u"http://icon"_s,
                               .description = u"not stored"_s,
                               .website = u"http://home"_s,
                               .title = u"One"_s,
                               .artist = u"not stored"_s,
                               .uuid = u"u1"_s,
                               .language = u"german"_s,
                               .radioTags = u"rock,pop"_s,
                               .codec = u"MP3"_s,
                               .clicks = 42,
                               .bitRate = 128});
    }
};

TEST_F(RadioLibrary, StarringWritesExactlyTheTenColumnsAndUnstarringDeletes) {
    // The toggle answers with the state after the call: true for added, then false at the second
    // call, which finds the row and deletes it.
    EXPECT_TRUE(radioSync(service->toggleStarredStation(fullStation())));

    StarredStationTableData expected;
    expected.uuid = u"u1"_s;
    expected.name = u"One"_s;
    expected.urlResolved = u"http://stream/u1"_s;
    expected.homepage = u"http://home"_s;
    expected.favicon = u"http://icon"_s;
    expected.tags = u"rock,pop"_s;
    expected.language = u"german"_s;
    expected.codec = u"MP3"_s;
    expected.bitrate = 128;
    expected.clickCount = 42;
    EXPECT_EQ(rows(), QList<StarredStationTableData>{expected});

    EXPECT_FALSE(radioSync(service->toggleStarredStation(fullStation())));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(RadioLibrary, AnUpsertRefreshesItsColumnsAndKeepsTheOthers) {
    radioSync(dao->insertStarredStation(fullStation()));
    // Marks the row before the second insert: votes and country are columns that insert has to
    // leave alone, codec is one it has to overwrite.
    radioSync(db->customStatement(
        u"UPDATE starred_station_table SET votes = 5, country = 'Austria', codec = 'AAC'"_s));

    // Same uuid, so the insert meets the stored row. It has no codec and no bit rate: AAC and 128
    // must turn into NULL rather than survive.
    Audio renamed(AudioData{.url = u"http://stream/new"_s,
                            .audioType = AudioType::radio,
                            .title = u"Two"_s,
                            .uuid = u"u1"_s});
    radioSync(dao->insertStarredStation(renamed));

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, u"Two"_s);
    EXPECT_EQ(stored[0].urlResolved, u"http://stream/new"_s);
    EXPECT_FALSE(stored[0].codec);  // written, as NULL
    EXPECT_FALSE(stored[0].bitrate);
    EXPECT_EQ(stored[0].votes, 5);
    EXPECT_EQ(stored[0].country, u"Austria"_s);
}

TEST_F(RadioLibrary, NullsReadBackWithTheirDefaultsAndTheDirectoryIsNotAsked) {
    // Nothing but a uuid is given. Missing text then reads back as "", missing numbers as 0, and a
    // missing url as none.
    radioSync(dao->insertStarredStation(
        Audio(AudioData{.audioType = AudioType::radio, .uuid = u"bare"_s})));

    const auto station = radioSync(service->getAudioByUUID(u"bare"_s, false));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->title(), u""_s);
    EXPECT_EQ(station->bitRate(), 0);
    EXPECT_EQ(station->clicks(), 0);
    EXPECT_EQ(station->radioTags(), u""_s);
    EXPECT_FALSE(station->url());
    EXPECT_EQ(resolver->requestCount(), 0);

    EXPECT_FALSE(radioSync(service->getAudioByUUID(u"unknown"_s, true)));
    EXPECT_EQ(resolver->requestCount(), 0);
    // The name lookup keeps a difference that getAudioByUUID drops: a missing name is none here,
    // but an empty title there.
    EXPECT_EQ(radioSync(service->getStationNameByUUID(u"bare"_s)), std::nullopt);
}

TEST_F(RadioLibrary, AStationWithoutUuidIsNeverStored) {
    EXPECT_FALSE(
        radioSync(service->toggleStarredStation(Audio(AudioData{.audioType = AudioType::radio}))));

    serveHosts({u"de1.directory.test"_s});
    host(0).setFallback([](const LoopbackRequest& r) {
        if (r.path() == u"/json/byurl"_s &&
            r.queryItems().queryItemValue(u"url"_s, QUrl::FullyDecoded) == u"http://known"_s) {
            return LoopbackResponse::json(radioStations({radioStation(u"k1"_s)}));
        }
        if (r.queryItems().queryItemValue(u"url"_s, QUrl::FullyDecoded) == u"http://unknown"_s)
            return LoopbackResponse::json("[]");
        return LoopbackResponse::json(R"([{"name":"No uuid","url_resolved":"http://s"}])");
    });
    // Not connected yet: getAudioByUrl has to find the host itself, since no connectToServer call
    // comes before it.
    makeService();

    const auto noUuid = radioSync(service->getAudioByUrl(u"http://s"_s));
    ASSERT_TRUE(noUuid);
    EXPECT_EQ(noUuid->title(), u"No uuid"_s);
    EXPECT_FALSE(radioSync(service->getAudioByUrl(u"http://unknown"_s)));
    EXPECT_TRUE(rows().isEmpty());

    // A lookup by url stores the station it finds as a starred one. The two lookups above left no
    // row, one for want of a uuid and one for want of a station.
    radioSync(service->getAudioByUrl(u"http://known"_s));
    EXPECT_EQ(radioSync(service->getStarredStations()), QStringList{u"k1"_s});
}

TEST_F(RadioLibrary, ConcurrentTogglesRunOneAfterTheOther) {
    // Started back to back. If both looked for the row before either wrote, both would add it and
    // answer true; in turn, the second finds the row of the first and removes it.
    auto first = startFuture(service->toggleStarredStation(fullStation()));
    auto second = startFuture(service->toggleStarredStation(fullStation()));
    EXPECT_TRUE(radioSync(radioAwait(first)));
    EXPECT_FALSE(radioSync(radioAwait(second)));
    EXPECT_TRUE(rows().isEmpty());

    auto add = startFuture(service->toggleFavRadioTag(u"Jazz"_s));
    auto remove = startFuture(service->toggleFavRadioTag(u"Jazz"_s));
    EXPECT_NO_THROW(radioSync(radioAwait(add)));
    EXPECT_NO_THROW(radioSync(radioAwait(remove)));
    EXPECT_TRUE(radioSync(service->getFavRadioTags()).isEmpty());

    // A tag already stored is left alone.
    radioSync(dao->insertFavoriteRadioTag(u"rock"_s));
    EXPECT_NO_THROW(radioSync(dao->insertFavoriteRadioTag(u"rock"_s)));
}

TEST_F(RadioLibrary, SetsKeepInsertionOrderAndTheWipeEmptiesBoth) {
    // Neither list is alphabetical, and Jazz and jazz differ by case alone, so sorting or folding
    // case would change the result.
    for (const QString& name : {u"zeta"_s, u"Jazz"_s, u"jazz"_s, u"alpha"_s})
        radioSync(service->toggleFavRadioTag(name));
    for (const QString& uuid : {u"u9"_s, u"u1"_s, u"u5"_s})
        radioSync(service->toggleStarredStation(radioAudio(uuid, {})));

    EXPECT_EQ(radioSync(service->getFavRadioTags()),
              (QStringList{u"zeta"_s, u"Jazz"_s, u"jazz"_s, u"alpha"_s}));
    EXPECT_EQ(radioSync(service->getStarredStations()), (QStringList{u"u9"_s, u"u1"_s, u"u5"_s}));

    radioSync(service->wipeRadioLibrary());
    EXPECT_TRUE(radioSync(service->getFavRadioTags()).isEmpty());
    EXPECT_TRUE(radioSync(service->getStarredStations()).isEmpty());
}

TEST_F(RadioLibrary, ManagersToggleAndReload) {
    ServiceRegistry services;
    // The registry takes the service over and the fixture's pointer is empty from here on, so the
    // rest goes through the managers and the DAO.
    services.registerInstance(std::shared_ptr<RadioService>(std::move(service)));
    StateScope scope(services, {});

    auto stars = scope.watch(radioStarStationManagerProvider);
    EXPECT_TRUE(radioSync(scope.future(radioStarStationManagerProvider)).isEmpty());
    radioSync(stars->toggleStarredStation(radioAudio(u"u1"_s, {})));
    EXPECT_EQ(*stars->valueOrNull(), QStringList{u"u1"_s});

    // A row written by another path shows after a toggle without a station.
    radioSync(dao->insertStarredStation(radioAudio(u"u2"_s, {})));
    // The manager's copy does not follow the table: u2 stays unseen until the call without a
    // station reads the list again.
    EXPECT_EQ(*stars->valueOrNull(), QStringList{u"u1"_s});
    radioSync(stars->toggleStarredStation());
    EXPECT_EQ(*stars->valueOrNull(), (QStringList{u"u1"_s, u"u2"_s}));

    auto tags = scope.watch(radioFavTagManagerProvider);
    radioSync(scope.future(radioFavTagManagerProvider));
    radioSync(tags->toggleFavRadioTag(u"Jazz"_s));
    EXPECT_EQ(*tags->valueOrNull(), QStringList{u"Jazz"_s});
    // The second toggle removes the tag. The state has to hold an empty list then, not an absent
    // value.
    radioSync(tags->toggleFavRadioTag(u"Jazz"_s));
    EXPECT_TRUE(tags->valueOrNull()->isEmpty());
}

}  // namespace
