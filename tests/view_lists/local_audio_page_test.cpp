/*
 * Checks which body a page of local titles shows and how it scrolls in a narrow window. The page
 * starts out loading, and setAudios() moves it on to the empty message or to the list. A fake
 * environment records what a tapped row asks for, so nothing is played. The environment and the
 * scope are declared before the page because they must outlive it.
 */
#include "support/fake_tile_list_environment.h"

#include "common/view/tiles/local_audio_page.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

LocalAudioPage::Params likedParams(FakeTileListEnvironment& env) {
    LocalAudioPage::Params p;
    p.pageId = u"likedAudios"_s;
    p.audioPageType = AudioPageType::likedAudio;
    p.title = u"Liked"_s;
    p.controlPanel = new QLabel(u"panel"_s);
    // The page gets a plain pointer, so the caller's environment has to live longer than the page.
    p.environment = &env;
    return p;
}

TEST(LocalAudioPageTest, ProgressWhileLoadingThenNoResultOrTheList) {
    FakeTileListEnvironment env;
    ServiceRegistry services;
    StateScope scope(services, {});
    LocalAudioPage::Params p = likedParams(env);
    p.noSearchResultMessage = u"Nothing here"_s;
    LocalAudioPage page(scope, std::move(p));
    EXPECT_EQ(page.body(), LocalAudioPage::Body::loading);
    page.setAudios(QList<Audio>{});
    EXPECT_EQ(page.body(), LocalAudioPage::Body::empty);
    AudioData d;
    d.path = u"/a.mp3"_s;
    // The same title twice must stay two rows, since a list may hold duplicates.
    page.setAudios(QList<Audio>{Audio(d), Audio(d)});
    EXPECT_EQ(page.body(), LocalAudioPage::Body::list);
    EXPECT_EQ(page.list()->audios().size(), 2);
    page.list()->tapRow(1);
    // The record holds the page id, the number of titles and the tapped row: the whole list is
    // handed over, starting at index 1.
    EXPECT_EQ(env.calls, QStringList{u"play:likedAudios:2:1"_s});
}

// In a narrow window the titles grow inside the page's one scroll, whichever body the page
// shows first: the list has no scrolling of its own and the page scrolls to its last row.
TEST(LocalAudioPageTest, ANarrowPageScrollsItsTitlesAsOnePage) {
    FakeTileListEnvironment env;
    ServiceRegistry services;
    StateScope scope(services, {});
    LocalAudioPage::Params p = likedParams(env);
    LocalAudioPage page(scope, std::move(p));
    page.resize(600, 500);
    // Shown before it has any titles, so the list has to grow inside a page that was already laid
    // out with another body.
    page.show();
    QCoreApplication::processEvents();
    auto* scroll = page.findChild<QScrollArea*>(u"pageScroll"_s);
    ASSERT_NE(scroll, nullptr);
    QList<Audio> audios;
    for (int i = 0; i < 300; ++i) audios << Audio(AudioData{.path = u"/%1.mp3"_s.arg(i)});
    page.setAudios(audios);
    settle();
    SliverLocalAudioTileList* list = page.list();
    // No scroll range of its own: the list must be tall enough for its 300 rows, and the page does
    // the scrolling.
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(list->height(), 300 * list->sizeHintForRow(0));
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QRect last = list->visualRect(list->model()->index(299, 0));
    // The row's rectangle is in the list's coordinates, so it is mapped to the page's viewport.
    // With a viewport 500 high and rows of 40, for example, the bottom must lie above 420 and at
    // most at 500: visible, with little empty space below.
    const int lastBottom = list->viewport()->mapTo(scroll->viewport(), last.bottomLeft()).y();
    EXPECT_LE(lastBottom, scroll->viewport()->height());
    EXPECT_GT(lastBottom, scroll->viewport()->height() - 2 * last.height());
}

}  // namespace
