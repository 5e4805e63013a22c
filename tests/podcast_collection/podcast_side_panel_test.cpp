/*
 * Runs the side panel, a podcast page, the collection grid and the recent downloads button on one
 * shared scope and checks that they tell the same story. A change enters either as a feed on the
 * loopback server, picked up by subscribing or by an update run, or as a download event handed
 * straight to the download manager. The widgets react asynchronously, so the tests poll or settle
 * before reading them. The last test needs no widgets and checks the pulse curve alone.
 */
#include "app/master_panel.h"
#include "app/master_tile.h"
#include "common/navigation/shell_pages.h"
#include "common/view/cards/audio_page_header.h"
#include "player/player_test_audios.h"
#include "podcast_collection/podcast_collection_fixture.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/view/podcast_collection_card.h"
#include "podcasts/view/podcast_collection_grid.h"
#include "podcasts/view/podcast_collection_pages.h"
#include "podcasts/view/podcast_page.h"
#include "podcasts/view/podcast_page_header.h"
#include "podcasts/view/podcast_page_title.h"
#include "podcasts/view/recent_downloads.h"
#include "podcasts/view/recent_downloads_button.h"
#include "support/wait.h"

#include <QLabel>

namespace {

class PodcastSidePanelTest : public PodcastCollectionTest {
protected:
    // The base fixture comes up first, then the podcast pages are registered, so they are in place
    // before a test builds its panel.
    void SetUp() override {
        PodcastCollectionTest::SetUp();
        auto pages = std::make_shared<ShellPages>();
        PodcastCollectionPages::registerWith(*pages);
        ServiceRegistry::instance().registerInstance<ShellPages>(pages);
    }
    // Looks the tile up afresh on each call and gives null while the tile or its title is not
    // there, so it can be polled and no pointer is kept across panel changes.
    PodcastPageTitle* titleOf(MasterPanel* panel, const QString& feedUrl) {
        MasterTile* tile = panel->tileFor(feedUrl);
        return tile ? tile->findChild<PodcastPageTitle*>() : nullptr;
    }
    DownloadManager& downloads() { return scope->read(downloadManagerProvider); }
};

TEST_F(PodcastSidePanelTest, OpeningAMarkedPodcastClearsItsBadge) {
    const QString a = subscribe(u"/a.xml"_s, u"A &amp; Co"_s, {u"https://m.test/a1.mp3"_s});
    const QString b = subscribe(u"/b.xml"_s, u"B"_s, {u"https://m.test/b1.mp3"_s});
    // Only the first feed is replaced: a2 now stands before the a1 it was subscribed with, which
    // gives the update run one new episode to find.
    f.server.on("GET", u"/a.xml"_s,
                LoopbackResponse::xml(feed(
                    u"A &amp; Co"_s, {u"https://m.test/a2.mp3"_s, u"https://m.test/a1.mp3"_s})));
    auto& updates = scope->read(podcastUpdatesManagerProvider);
    awaitSync(updates.run(PodcastUpdateCapsule()));

    auto* panel = new MasterPanel(*scope);
    show(panel);
    // Both titles must exist before the checks below dereference them.
    ASSERT_TRUE(waitUntil([&] { return titleOf(panel, a) && titleOf(panel, b); }));
    ASSERT_TRUE(waitUntil([&] { return titleOf(panel, a)->showsBadge(); }));
    // Read after the other badge has appeared; earlier, a missing badge could just mean that the
    // panel had not caught up.
    EXPECT_FALSE(titleOf(panel, b)->showsBadge());
    EXPECT_EQ(titleOf(panel, a)->text(), u"A & Co"_s);

    // The podcast's page, once shown, takes the mark away: in its bar and in the side panel.
    auto* page = new PodcastPage(*scope, a);
    page->setParent(window.get());
    page->setGeometry(300, 0, 700, 700);
    // The qualified call picks QWidget's show, whatever the page class itself declares under that
    // name.
    page->QWidget::show();
    EXPECT_TRUE(waitUntil([&] { return titleOf(panel, a) && !titleOf(panel, a)->showsBadge(); }));
    ASSERT_TRUE(waitUntil([&] { return page->barTitle() != nullptr; }));
    EXPECT_FALSE(page->barTitle()->showsBadge());
    // The mark is gone from storage as well, not merely hidden in the two views.
    EXPECT_TRUE(awaitSync(f.dao->getPodcastUpdates()).isEmpty());
}

// A name is decoded once, where the feed is read, and shown as stored everywhere: angle
// brackets are text, not markup to drop ("C++  & Tom & Jerry" before).
TEST_F(PodcastSidePanelTest, APodcastNameWithAngleBracketsShowsWholeEverywhere) {
    const QString shown = u"C++ <templates> & Tom & Jerry"_s;
    // Parsing the XML leaves "&amp;" from the doubly escaped ampersand, and one more decoding
    // makes it "&"; the singly escaped one is "&" after the first step.
    const QString a = subscribe(u"/a.xml"_s, u"C++ &lt;templates&gt; &amp;amp; Tom &amp; Jerry"_s,
                                {u"https://m.test/a1.mp3"_s});
    EXPECT_EQ(awaitSync(f.dao->getPodcastName(a)), shown);

    auto* panel = new MasterPanel(*scope);
    show(panel);
    ASSERT_TRUE(waitUntil([&] { return titleOf(panel, a) && titleOf(panel, a)->text() == shown; }))
        << (titleOf(panel, a) ? titleOf(panel, a)->text().toStdString() : "no entry");

    auto* page = new PodcastPage(*scope, a);
    page->setParent(window.get());
    page->setGeometry(300, 0, 700, 700);
    page->QWidget::show();
    ASSERT_TRUE(waitUntil([&] { return page->barTitle() && page->barTitle()->text() == shown; }));
    ASSERT_TRUE(waitUntil([&] {
        // The header may break the title over lines, so newlines count as spaces here. The text is
        // a copy; the label keeps its breaks.
        return page->header() && page->header()->header() &&
               page->header()->header()->titleLabel()->text().replace(u'\n', u' ') == shown;
    }));

    auto* grid = new PodcastCollectionGrid(*scope, {{a, false}});
    show(grid);
    // The grid fills in its info later, and the next line dereferences it.
    ASSERT_TRUE(waitUntil([&] { return grid->face(a).info.has_value(); }));
    EXPECT_EQ(PodcastCollectionCard::caption(grid->face(a).info->name), shown);
}

TEST_F(PodcastSidePanelTest, TheRecentDownloadsButtonIsHiddenPulsingOrStill) {
    auto* panel = new MasterPanel(*scope);
    show(panel);
    auto* button = panel->findChild<RecentDownloadsButton*>();
    ASSERT_TRUE(button);
    // The manager's state loads asynchronously. Waiting for it makes "hidden" the answer for
    // loaded, empty downloads rather than for a state not yet known.
    ASSERT_TRUE(waitUntil([&] { return downloads().valueOrNull() != nullptr; }));
    EXPECT_EQ(button->mode(), RecentDownloadsButton::Mode::hidden);
    EXPECT_FALSE(button->isVisible());

    const Audio episode(AudioData{.url = u"https://pod.test/e.mp3"_s,
                                  .audioType = AudioType::podcast,
                                  .title = u"<b>Episode</b>"_s,
                                  .durationMs = 60000.0,
                                  .podcastTitle = u"C++ <templates> & Co"_s});
    // The event goes in directly, so no transfer runs and the button's reaction is tested alone.
    downloads().notifyEvent({DownloadStatus::inProgress, episode, std::nullopt});
    settle();
    EXPECT_EQ(button->mode(), RecentDownloadsButton::Mode::pulsing);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isPulseRunning());
    // The phase of the pulse at this moment is unknown, so just its lower bound can be checked.
    EXPECT_GE(button->iconOpacity(), 0.5);

    downloads().notifyEvent({DownloadStatus::completed, episode, u"/downloads/e.mp3"_s});
    settle();
    EXPECT_EQ(button->mode(), RecentDownloadsButton::Mode::still);
    EXPECT_FALSE(button->isPulseRunning());
    EXPECT_EQ(button->iconOpacity(), 1.0);

    // The dialog lists it, as plain text, and a click plays it alone.
    button->click();
    settle();
    auto* list = window->findChild<RecentDownloads*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), QSize(400, 400));
    ASSERT_EQ(list->rows().size(), 1);
    auto* title = list->rows().first()->findChild<QLabel*>(u"recentDownloadTitle"_s);
    EXPECT_EQ(title->text(), u"<b>Episode</b>"_s);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // Under the title its podcast, not the "Unknown" artist an episode never has.
    EXPECT_EQ(list->rows().first()->findChild<QLabel*>(u"recentDownloadArtist"_s)->text(),
              u"C++ <templates> & Co"_s);
    list->playRow(0);
    ASSERT_TRUE(waitUntil([&] { return queueName() == RecentDownloads::queueName; }));
    EXPECT_EQ(scope->read(queueManagerProvider).state().audios().size(), 1);

    // The dialog is still open, so one event has to both hide the button and empty the list.
    downloads().notifyEvent({DownloadStatus::removed, episode, std::nullopt});
    settle();
    EXPECT_EQ(button->mode(), RecentDownloadsButton::Mode::hidden);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(list->rows().isEmpty());
}

TEST(RecentDownloadsPulseTest, GoesFromHalfToFullAndBackInASecondEachWay) {
    // One cycle is 2000 ms and ends on its starting value, so it repeats without a jump.
    const std::vector<std::pair<int, double>> cases{
        {0, 0.5}, {500, 0.75}, {1000, 1.0}, {1500, 0.75}, {2000, 0.5}};
    for (auto [ms, opacity] : cases)
        EXPECT_NEAR(RecentDownloadsButton::pulseOpacity(ms), opacity, 0.01) << ms;
    // Eased: slow at the ends.
    EXPECT_LT(RecentDownloadsButton::pulseOpacity(100), 0.5 + 0.05);
}

}  // namespace
