#include "fake_tile_list_environment.h"

#include "common/view/tiles/local_audio_page.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(LocalAudioPageTest, ProgressWhileLoadingThenNoResultOrTheList) {
    FakeTileListEnvironment env;
    LocalAudioPage::Params p;
    p.pageId = u"likedAudios"_s;
    p.audioPageType = AudioPageType::likedAudio;
    p.title = u"Liked"_s;
    p.controlPanel = new QLabel(u"panel"_s);
    p.noSearchResultMessage = u"Nothing here"_s;
    p.environment = &env;
    LocalAudioPage page(std::move(p));
    EXPECT_EQ(page.body(), LocalAudioPage::Body::loading);
    page.setAudios(QList<Audio>{});
    EXPECT_EQ(page.body(), LocalAudioPage::Body::empty);
    AudioData d;
    d.path = u"/a.mp3"_s;
    page.setAudios(QList<Audio>{Audio(d), Audio(d)});
    EXPECT_EQ(page.body(), LocalAudioPage::Body::list);
    EXPECT_EQ(page.list()->audios().size(), 2);
    page.list()->tapRow(1);
    EXPECT_EQ(env.calls, QStringList{u"play:likedAudios:2:1"_s});
}

}  // namespace
