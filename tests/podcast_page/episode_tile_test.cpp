/*
 * Checks podcast episode rows at two levels. The EpisodeTileRules tests call the static rules for
 * ring, done mark, download state and texts with plain values, without a list. The fixture tests
 * then open a real list on a scope, press areas of its rows and follow the effect through the
 * player, the position store or the download manager back into the row's state. Those effects
 * arrive asynchronously, so each press is followed by a wait or a settle. Rows count from 0 and
 * episodes from 1: row 0 shows episode(1).
 */
#include "podcast_page_fixture.h"

#include "support/audio_fixtures.h"

#include "common/view/build_context_x.h"
#include "common/view/dialogs/toast.h"
#include "player/manager/audio_progress_manager.h"
#include "player/manager/current_audio_manager.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/service/rss_feed_parser.h"
#include "podcasts/view/download_button.h"
#include "podcasts/view/episode_mark_down_button.h"
#include "podcasts/view/podcast_audio_tile.h"
#include "podcasts/view/podcast_episode_list_model.h"
#include "podcasts/view/podcast_tile_progress.h"
#include "podcasts/view/sliver_podcast_page_list.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QScrollBar>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Casts explicitly, so the tables can be written in milliseconds whatever tick Duration uses.
Duration episodeTileMs(qint64 ms) {
    return std::chrono::duration_cast<Duration>(std::chrono::milliseconds(ms));
}

}  // namespace

// The ring is position over duration, both cut to whole seconds first, and falls back to empty
// once the position is past the duration. 30 of 60 gives 0.5; 60.999 s still counts as 60 and
// gives 1.0.
TEST(EpisodeTileRules, ProgressRingTable) {
    struct Case {
        // An empty optional means the value is unknown, which the rule treats differently from
        // zero.
        std::optional<qint64> positionMs, durationMs;
        double ring;
    };
    const Case cases[] = {
        {30'000, 60'000, 0.5},
        {60'999, 60'000, 1.0},  // whole seconds: 60 of 60
        {61'000, 60'000, 0.0},  // past the end
        {std::nullopt, 60'000, 0.0},
        {1'000, std::nullopt, 1.0},  // one second stands in for a missing duration
        {1'999, std::nullopt, 1.0},
        {2'000, std::nullopt, 0.0},
        {0, std::nullopt, 0.0},
        {500, 900, 0.0},  // under a whole second of duration
    };
    for (const Case& c : cases) {
        const auto position =
            c.positionMs ? std::optional(episodeTileMs(*c.positionMs)) : std::nullopt;
        const auto duration =
            c.durationMs ? std::optional(episodeTileMs(*c.durationMs)) : std::nullopt;
        // In the failure message -1 stands for an unknown value.
        EXPECT_DOUBLE_EQ(PodcastTileProgress::value(position, duration), c.ring)
            << c.positionMs.value_or(-1) << " of " << c.durationMs.value_or(-1);
    }
}

// An episode is done once its stored position reaches its duration, compared exactly and not in
// whole seconds as the ring is: one millisecond short of the hour is not done. Without a duration
// nothing counts as done, not even a stored position of 0.
TEST(EpisodeTileRules, DoneAndMarkDoneTable) {
    // The tooltips checked at the end are translated texts, so the English scope has to live as
    // long as the test.
    LocalizationScope l10n{QStringList{u"en"_s}};
    const Audio hour({.url = u"https://a.test/1.mp3"_s,
                      .audioType = AudioType::podcast,
                      .durationMs = 3'600'000.0});
    const Audio undurated({.url = u"https://a.test/2.mp3"_s, .audioType = AudioType::podcast});
    struct Case {
        Audio episode;
        std::optional<qint64> storedMs;
        bool current, toggling;
        bool done, green, enabled;
    };
    // Green needs a done episode that is not the current one. The button is disabled while a
    // toggle is under way, and also for the episode without a duration.
    const Case cases[] = {
        {hour, 3'600'000, false, false, true, true, true},
        {hour, 3'600'000, true, false, true, false, true},  // never green while playing
        {hour, 3'599'999, false, false, false, false, true},
        {hour, std::nullopt, false, true, false, false, false},
        {undurated, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto stored = c.storedMs ? std::optional(episodeTileMs(*c.storedMs)) : std::nullopt;
        const auto look = EpisodeMarkDownButton::look(c.episode, stored, c.current, c.toggling);
        EXPECT_EQ(EpisodeMarkDownButton::isDone(c.episode, stored), c.done);
        EXPECT_EQ(look.selected, c.done);
        EXPECT_EQ(look.green, c.green);
        EXPECT_EQ(look.enabled, c.enabled);
    }
    EXPECT_EQ(
        EpisodeMarkDownButton::look(undurated, std::nullopt, false, false).tooltip,
        u"This podcast does not send episode duration. The mark done feature might not work as expected."_s);
    EXPECT_EQ(EpisodeMarkDownButton::look(hour, std::nullopt, false, false).tooltip,
              u"Mark episode as done"_s);
}

// A null pointer, meaning no download value at all, and a removed download both read as not
// downloaded. A loading value may carry a fraction for the ring; an unknown fraction draws an
// empty ring.
TEST(EpisodeTileRules, DownloadStatesAndRing) {
    const Audio a({.url = u"https://a.test/1.mp3"_s, .audioType = AudioType::podcast});
    using S = DownloadButton::State;
    const auto loading = [](std::optional<double> p) {
        return AsyncValue<PodcastDownload>::loading(p);
    };
    const auto kept =
        AsyncValue<PodcastDownload>::data({DownloadStatus::completed, a, u"/d/1.mp3"_s});
    const auto none = AsyncValue<PodcastDownload>::data({DownloadStatus::removed, a, std::nullopt});
    EXPECT_EQ(DownloadButton::stateOf(nullptr), S::notDownloaded);
    EXPECT_EQ(DownloadButton::stateOf(&none), S::notDownloaded);
    EXPECT_EQ(DownloadButton::stateOf(&kept), S::downloaded);
    // These are named variables because the rules take pointers, and a temporary has no address to
    // pass.
    const auto half = loading(0.5), full = loading(1.0), unknown = loading(std::nullopt);
    EXPECT_EQ(DownloadButton::stateOf(&half), S::loading);
    EXPECT_DOUBLE_EQ(DownloadButton::ringValue(&half), 0.5);
    EXPECT_DOUBLE_EQ(DownloadButton::ringValue(&full), 0.0);  // 1.0 before completion shows empty
    EXPECT_DOUBLE_EQ(DownloadButton::ringValue(&unknown), 0.0);
}

// A title is decoded once, where the feed is read (an HTML reference escaped once more than XML
// needs too); the tile and the toast show it as stored,
// angle brackets and ampersands included.
TEST(EpisodeTileRules, TitlesShowAsTheFeedGaveThem) {
    // Three ways to write the same characters: escaped once, inside CDATA where XML decodes
    // nothing, and escaped twice. The lone ampersand in the CDATA title must survive the extra
    // decoding, which turns "&amp;" into "&".
    const QByteArray feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Harbour &amp; Co &lt;b&gt;</title>
<item><title>Episode 2: harbour &amp; tides &lt;live&gt;</title><enclosure url="https://h.test/2.mp3"/></item>
<item><title><![CDATA[C++ <templates> & more]]></title><enclosure url="https://h.test/1.mp3"/></item>
<item><title>Tom &amp;amp; Jerry</title><enclosure url="https://h.test/0.mp3"/></item>
</channel></rss>)";
    const LoadedFeed loaded = RssFeedParser::parse(feed, u"https://h.test/feed.xml"_s);
    // The loop indexes three episodes in feed order, so a short result has to stop the test here.
    ASSERT_EQ(loaded.episodes.size(), 3);
    const QStringList expected = {u"Episode 2: harbour & tides <live>"_s,
                                  u"C++ <templates> & more"_s, u"Tom & Jerry"_s};
    for (int i = 0; i < 3; ++i) {
        PodcastAudioTile tile;
        // The feed goes in along with the episode because the toast text begins with the podcast's
        // name.
        tile.episode = Audio::fromPodcast(loaded.episodes.at(i), loaded.feed);
        EXPECT_EQ(tile.title(), expected.at(i));
        EXPECT_EQ(PodcastAudioTile::insertToastText(tile.episode),
                  u"Harbour & Co <b> - "_s + expected.at(i));
    }
}

TEST(EpisodeTileRules, InfoLineAndQueueToast) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    PodcastAudioTile tile;
    tile.episode = Audio({.url = u"u"_s,
                          .audioType = AudioType::podcast,
                          .title = u"A & B"_s,
                          .podcastTitle = u"Show"_s});
    // No date: the line starts with the duration.
    EXPECT_EQ(tile.infoLine(), u"Duration: Unknown"_s);
    EXPECT_EQ(PodcastAudioTile::insertToastText(tile.episode), u"Show - A & B"_s);
    // With neither a title nor an audio type there is nothing to announce, and the text is empty
    // rather than a dangling "Show - ".
    EXPECT_EQ(PodcastAudioTile::insertToastText(Audio({.url = u"u"_s, .podcastTitle = u"Show"_s})),
              QString());
    // A publication date of 0 is a real date, not a missing one, so the line has text before its
    // comma.
    tile.episode = Audio({.url = u"u"_s,
                          .audioType = AudioType::podcast,
                          .durationMs = 61000,
                          .publicationDate = 0});
    EXPECT_FALSE(tile.infoLine().startsWith(u","_s)) << tile.infoLine().toStdString();
    EXPECT_TRUE(tile.infoLine().contains(u", Duration: "_s)) << tile.infoLine().toStdString();
    // Opening a row adds exactly the description and the action row; a different sum would leave a
    // gap or cut the content.
    EXPECT_EQ(PodcastAudioTile::rowHeight(0) + PodcastAudioTile::descriptionHeight +
                  PodcastAudioTile::actionRowHeight,
              PodcastAudioTile::rowHeight(1));
}

// Opens an episode list in a window of its own. The host owns the list through Qt's parent link,
// so resetting the host is how a test leaves the list.
class EpisodeListTest : public PodcastPageTest {
protected:
    std::unique_ptr<QWidget> host;
    // Not owned here: it dangles once the host is reset, until open sets it again.
    SliverPodcastPageList* list = nullptr;

    // The list works on the fixture's scope, so it is destroyed, and the events this leaves are
    // processed, before the base takes the fixture down.
    void TearDown() override {
        host.reset();
        settle();
        PodcastPageTest::TearDown();
    }

    // Without an explicit list the widget loads the episodes of feed() page by page, so serveFeed
    // must have been called. With one, exactly those episodes are shown at once.
    void open(std::optional<QList<Audio>> explicitList = std::nullopt, bool images = false) {
        host = std::make_unique<QWidget>();
        host->resize(900, 600);
        auto* layout = new QVBoxLayout(host.get());
        list =
            new SliverPodcastPageList(*scope, feed(), std::move(explicitList), images, host.get());
        layout->addWidget(list);
        host->show();
        settle();
    }
    void scrollToEnd() {
        settle();
        // Lays the rows out before the maximum is read; otherwise the scroll bar could still hold
        // the range from before the latest rows arrived.
        list->doItemsLayout();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Paints the end of the list now instead of leaving it to a queued update.
        list->viewport()->repaint();
        settle();
    }
};

// The two counts lie on either side of a page border. 25 episodes fill one page and need no
// loading row. 26 give 25 episodes and a loading row, then 26 episodes without one, so the row
// count is 26 both before and after the second page.
TEST_F(EpisodeListTest, PagesOfTwentyFiveWithALoadingRowOnlyWhileMoreRemain) {
    for (const int count : {25, 26}) {
        SCOPED_TRACE(count);
        serveFeed(count);
        open();
        // Attached before the first page is awaited, so it checks the model's signals while rows
        // are inserted.
        QAbstractItemModelTester tester(list->listModel());
        ASSERT_TRUE(waitUntil([&] { return list->episodeCount() == 25; }, 10s));
        EXPECT_EQ(list->hasLoadingRow(), count == 26);
        EXPECT_EQ(list->listModel()->rowCount(), count == 26 ? 26 : 25);
        // Only the rows in sight are painted.
        EXPECT_LT(list->paintedRows(), 25);
        // With 26 episodes, reaching the end brings in the second page; with 25 it must add
        // nothing.
        scrollToEnd();
        ASSERT_TRUE(waitUntil([&] { return list->episodeCount() == count; }, 5s));
        scrollToEnd();
        EXPECT_FALSE(list->hasLoadingRow());
        // Closes this list before the next pass serves a different feed under the same address.
        host.reset();
        settle();
    }
}

// Two kinds of open row are kept apart: one opened by hand stays open, while one opened by
// playback closes when another episode becomes current.
TEST_F(EpisodeListTest, ExpansionIsKeptByEpisodeAndFollowsTheCurrentEpisode) {
    open(episodes(40));
    ASSERT_EQ(list->episodeCount(), 40);
    EXPECT_FALSE(list->isExpanded(0));
    // Opened by hand, so the playback further down must leave this row alone.
    list->toggleExpanded(0);
    EXPECT_TRUE(list->isExpanded(0));
    // The row scrolls out of sight and back: still open.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    list->verticalScrollBar()->setValue(0);
    settle();
    EXPECT_TRUE(list->isExpanded(0));

    // Playing an episode opens its tile and closes the others that followed the player.
    list->press(3, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return list->isExpanded(3); }, 5s));
    list->press(5, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return list->isExpanded(5); }, 5s));
    EXPECT_FALSE(list->isExpanded(3));
    EXPECT_TRUE(list->isExpanded(0));
    // Played alone, under the page id.
    EXPECT_EQ(player.service->queue().name(), feed());
    EXPECT_EQ(player.service->queue().audios().size(), 1);
}

// Follows a switch between episodes: the position of the one being left is saved, and the new one
// starts from its stored position. The button of the current episode then pauses or resumes
// instead of starting over.
TEST_F(EpisodeListTest, PlayButtonSavesTheCurrentPositionThenPlaysTogglesTheCurrentOne) {
    // A stored position: the player starts the episode there.
    awaitSync(player.store->addLastPosition(episode(2).url().value(), episodeTileMs(120'000)));
    open(episodes(5));
    list->press(0, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return player.service->audio() == episode(1); }, 5s));
    // The engine reports 30 s of playback for the first episode. This live value is what the
    // switch has to save.
    Q_EMIT engine->positionChanged(episodeTileMs(30'000));
    settle();
    // Forgets earlier calls, so a seek found below belongs to the second episode.
    engine->calls.clear();
    list->press(1, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return player.service->audio() == episode(2); }, 5s));
    // Lets the start run as far as it can before the clock is moved by hand.
    settle();
    clock.advance(std::chrono::seconds(4));  // the volume dip before the seek
    settle();
    // The first episode's position was saved before the second started, which resumed.
    EXPECT_EQ(player.store->lastPosition(episode(1).url().value()), episodeTileMs(30'000));
    // The stored 120'000 ms show up in the engine call as 120'000'000, a thousand times as many
    // units.
    EXPECT_TRUE(engine->calls.contains(u"seek:120000000"_s))
        << engine->calls.join(u' ').toStdString();

    // The current episode's button pauses and resumes.
    Q_EMIT engine->playingChanged(true);
    settle();
    // Cleared again, so the pause can come from nothing but the press that follows.
    engine->calls.clear();
    list->press(1, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return engine->calls.contains(u"pause"_s); }, 5s));
    // The engine has to report the pause before the next press, because the button acts on the
    // reported playing state.
    Q_EMIT engine->playingChanged(false);
    settle();
    list->press(1, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return engine->calls.contains(u"playOrPause"_s); }, 5s));
}

// Positions arrive often during playback, so a change may repaint no more than the play area of
// the current row.
TEST_F(EpisodeListTest, APositionChangeRepaintsOnlyTheCurrentRing) {
    open(episodes(10));
    list->press(0, SliverPodcastPageList::Area::play);
    ASSERT_TRUE(waitUntil([&] { return player.service->audio() == episode(1); }, 5s));
    settle();
    ASSERT_TRUE(waitUntil([&] { return list->tileAt(0).expansion == 1.0; }));  // the tile's opening
    // Counting starts after the opening animation, which repaints more than the ring.
    list->resetRepainted();
    Q_EMIT engine->durationChanged(episodeTileMs(600'000));
    Q_EMIT engine->positionChanged(episodeTileMs(300'000));
    settle();
    // Without a repaint the loop below would have nothing to check and would pass.
    ASSERT_FALSE(list->repainted().isEmpty());
    for (const QRect& r : list->repainted())
        EXPECT_TRUE(list->areasAt(0).play.contains(r)) << r.y();
    // 300 of 600 seconds.
    EXPECT_DOUBLE_EQ(list->tileAt(0).progress, 0.5);
    // Another row follows its stored position, not the live one.
    EXPECT_DOUBLE_EQ(list->tileAt(1).progress, 0.0);
}

// Marking done stores the episode's full length as its position, which fills the ring: 600 of 600
// seconds is 1.0. Resetting removes the stored position altogether instead of storing zero.
TEST_F(EpisodeListTest, MarkDoneAndResetStoreThePositionAndRepaintTheVisibleRows) {
    open(episodes(3));
    list->press(0, SliverPodcastPageList::Area::markDone);
    ASSERT_TRUE(waitUntil([&] { return list->tileAt(0).storedPosition.has_value(); }, 5s));
    EXPECT_EQ(*list->tileAt(0).storedPosition, episodeTileMs(600'000));
    EXPECT_DOUBLE_EQ(list->tileAt(0).progress, 1.0);
    list->press(0, SliverPodcastPageList::Area::reset);
    ASSERT_TRUE(waitUntil([&] { return !list->tileAt(0).storedPosition.has_value(); }, 5s));
}

TEST_F(EpisodeListTest, InsertIntoQueueShowsTheToast) {
    open(episodes(3));
    list->press(2, SliverPodcastPageList::Area::insert);
    settle();
    const auto toasts = BuildContextX::toasts(list);
    ASSERT_EQ(toasts.size(), 1);
    const auto labels = toasts.first()->findChildren<QLabel*>();
    // Looks through all labels of the toast, so the test does not depend on how the toast is laid
    // out.
    const bool found = std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return l->text() == u"Inserted to queue: Show - Episode 3"_s;
    });
    EXPECT_TRUE(found);
}

// Follows one download from the press to its cancellation. The podcast is subscribed before the
// transfer starts, scrolling the row away does not stop it, and destroying the list does.
TEST_F(EpisodeListTest, DownloadSubscribesFirstSurvivesScrollingAndEndsWithTheList) {
    serveFeed(40);
    awaitSync(podcasts->findEpisodes(feed(), true));
    // A slow episode: it runs while the list scrolls.
    LoopbackResponse slow = LoopbackResponse::bytes(downloadBody(512 * 1024), "audio/mpeg");
    // 512 KiB in pieces of 4 KiB are 128 pieces, and at 20 ms each the transfer takes about 2.5
    // seconds. A fast answer could complete before the list is scrolled and closed.
    slow.pieceSize = 4096;
    slow.pieceInterval = 20ms;
    server.on("GET", u"/media/1.mp3"_s, slow);
    ASSERT_FALSE(subscribed());
    // Stays empty if no download starts, which keeps that case apart from one that started without
    // a subscription.
    std::optional<bool> subscribedWhenStarted;
    // Reads the subscription at the first inProgress event. Checking after the press would also
    // pass if subscribing came second. The lambda writes to a local by reference, and the handle
    // is kept for the rest of the test.
    auto events = scope->listen(
        downloadManagerProvider,
        [&](const AsyncValue<DownloadManagerState>*, const AsyncValue<DownloadManagerState>& next) {
            const auto* s = next.valueOrNull();
            if (s && s->lastEvent && s->lastEvent->status == DownloadStatus::inProgress &&
                !subscribedWhenStarted)
                subscribedWhenStarted = subscribed();
        });
    open(episodes(40));
    const QString url = episode(1).url().value();
    list->press(0, SliverPodcastPageList::Area::download);
    ASSERT_TRUE(
        waitUntil([&] { return list->tileAt(0).download == DownloadButton::State::loading; }, 5s));
    EXPECT_EQ(subscribedWhenStarted, std::optional(true));

    // Scrolled out of sight, the download goes on and stays watched.
    scrollToEnd();
    settle();
    EXPECT_TRUE(list->watchedDownloads().contains(url));
    // Just the started download is watched, not each episode in the list.
    EXPECT_FALSE(list->watchedDownloads().contains(episode(2).url().value()));
    EXPECT_TRUE(scope->read(podcastEpisodeDownloadManagerProvider(episode(1))).isRunning());

    // Leaving the list cancels it.
    host.reset();
    // The scope outlives the list, so the manager can still be asked how the download ended.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto* s = scope->read(downloadManagerProvider).state().valueOrNull();
            return s && s->lastEvent && s->lastEvent->status == DownloadStatus::cancelled;
        },
        5s));
    // A cancelled download leaves no row in the index.
    EXPECT_TRUE(index->rows.isEmpty());
}

class EpisodeListOnMpvTest : public EpisodeListTest {
protected:
    // Set in the constructor because googletest runs it before SetUp, so the flag is in place when
    // the fixture is prepared.
    EpisodeListOnMpvTest() { realPlayer = true; }
};

// Checks the resume with audio that is really served and played, where the tests above emit the
// engine's signals by hand.
TEST_F(EpisodeListOnMpvTest, AnEpisodeWithAStoredPositionResumesThere) {
    const QString path =
        AudioFixtures::write(tmp.path(), u"episode"_s, FixtureFormat::wav, FixtureTags{}, 8000);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The address ends in .mp3 but the content is WAV, declared as such in the answer's type.
    server.on("GET", u"/media/1.mp3"_s, LoopbackResponse::bytes(file.readAll(), "audio/wav"));
    // Stored before the press, since the position is looked up when the episode starts.
    awaitSync(player.store->addLastPosition(episode(1).url().value(), episodeTileMs(5'000)));
    open(episodes(2));
    // Started before the press, so loading and seeking count towards the limit as well.
    QElapsedTimer started;
    started.start();
    list->press(0, SliverPodcastPageList::Area::play);
    // From the start it would take five seconds of playing to get there.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The position can be unknown while the player is still opening the episode; that
            // counts as not there yet.
            const auto at = player.service->position();
            return at && *at >= episodeTileMs(5'000);
        },
        10s));
    // Playing from the beginning would also reach 5 s within the 10 s wait, so this limit is what
    // proves the seek.
    EXPECT_LT(started.elapsed(), 4000);
    EXPECT_EQ(player.service->audio(), episode(1));
}
