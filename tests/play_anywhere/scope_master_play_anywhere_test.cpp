#include "app/play_anywhere/scope_master_play_anywhere.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ScopeMasterPlayAnywhere, TheKindOfASidePanelEntryFollowsFromItsId) {
    const QStringList albums{u"42"_s};
    const QStringList playlists{u"Mix"_s, u"http://not-a-feed"_s};
    const std::vector<std::pair<QString, AudioPageType>> cases{
        {u"likedAudios"_s, AudioPageType::likedAudio},
        {u"42"_s, AudioPageType::album},
        {u"Mix"_s, AudioPageType::playlist},
        {u"http://not-a-feed"_s, AudioPageType::playlist},
        {u"https://feed.test/rss"_s, AudioPageType::podcast},
        {u"96062a7b-0601-11e8-ae97-52543be04c81"_s, AudioPageType::radio},
    };
    for (const auto& [id, type] : cases)
        EXPECT_EQ(ScopeMasterPlayAnywhere::pageTypeOf(id, albums, playlists), type)
            << id.toStdString();
}
