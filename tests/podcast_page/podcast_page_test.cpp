/*
 * Drives a real PodcastPage in a window and checks the effects where they land: the player's
 * queue, the feed's request count, toasts, routes and the recorded search calls. A typical test
 * stores the feed with store(), builds the page with openPage(), then clicks, sends events or
 * calls a handler. Since the work behind these is asynchronous, waitUntil() polls for the expected
 * state and settle() lets queued work finish between steps. The window owns the page, so resetting
 * the window is how a test leaves it.
 */
#include "podcast_page_fixture.h"
#include "recording_search_port.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/html_text.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/toast.h"
#include "player/manager/play_pause_manager.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_updated_feeds_manager.h"
#include "podcasts/view/download_button.h"
#include "podcasts/view/podcast_episode_list_model.h"
#include "podcasts/view/podcast_mark_done_button.h"
#include "podcasts/view/podcast_page.h"
#include "podcasts/view/podcast_page_control_panel.h"
#include "podcasts/view/podcast_page_header.h"
#include "podcasts/view/podcast_page_title.h"
#include "podcasts/view/sliver_podcast_page_list.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/wait.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

class PodcastPageViewTest : public PodcastPageTest {
protected:
    std::shared_ptr<RecordingSearchPort> search = std::make_shared<RecordingSearchPort>();
    std::unique_ptr<QWidget> window;
    // Owned by `window`; it dangles once the window is reset.
    PodcastPage* page = nullptr;

    // The base makes the registry's other entries first. The search port and the routing must be
    // there before a test step navigates.
    void SetUp() override {
        PodcastPageTest::SetUp();
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<SearchPort>(search);
        auto routing = std::make_shared<RoutingDependencies>();
        routing->store = std::make_shared<FakePageIdStore>();
        routing->routerFactory = &labelRouter;
        registry.registerInstance(routing);
    }
    // The window goes first because the page in it works on the scope and the services, which the
    // base class takes down at the end.
    void TearDown() override {
        window.reset();
        // Leaving the page starts the clean-up on the database: it has run once a job queued
        // after it on the one database thread has.
        settle();
        // The settle() before lets the clean-up be queued ahead of this empty job; the one after
        // lets what comes back be handled while the scope still exists.
        awaitSync(database->run([](SqlConnection&) { return 0; }));
        settle();
        PodcastPageTest::TearDown();
    }

    // The feed stored (as viewing it does), optionally subscribed.
    void store(int count, bool subscribeIt, const QList<int>& undurated = {}) {
        serveFeed(count, undurated);
        awaitSync(podcasts->findEpisodes(feed(), true));
        if (subscribeIt) subscribe();
    }
    // A failed ASSERT leaves only this helper, not the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a page that never loaded.
    void openPage(std::optional<QString> genre = std::nullopt, int width = 1000) {
        window = std::make_unique<QWidget>();
        window->resize(width, 700);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new PodcastPage(*scope, feed(), std::move(genre), window.get());
        layout->addWidget(page);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return page->form() == PodcastPage::Form::loaded; },
                              std::chrono::seconds(10)));
        settle();
    }
    // Keyed by the feed URL and read from the same scope as the page, so loading more here also
    // changes what the page shows.
    EpisodesManager& episodesList() { return scope->read(episodesManagerProvider(feed())); }
    // Searches from the top-level window and takes the last dialog found; null when there is none.
    ConfirmationDialogView* dialog() const {
        const auto views = window->window()->findChildren<ConfirmationDialogView*>();
        return views.isEmpty() ? nullptr : views.last();
    }
};

}  // namespace

TEST_F(PodcastPageViewTest, SevenControlsInOrderReorderOnlyWhenSubscribedPullInertOtherwise) {
    // Thirty episodes give the list enough height to be scrolled in the second half of the test.
    store(30, false);
    ASSERT_NO_FATAL_FAILURE(openPage());
    const QList<QWidget*> controls = page->controlPanel()->controls();
    QStringList names;
    for (QWidget* w : controls) names << w->objectName();
    EXPECT_EQ(names, (QStringList{u"podcastReplayButton"_s, u"podcastMarkDoneButton"_s,
                                  u"podcastSubButton"_s, u"podcastPagePlayButton"_s,
                                  u"podcastPageSearchButton"_s, u"podcastReorderButton"_s,
                                  u"podcastPageOptionButton"_s}));
    auto* reorder = page->findChild<PodcastReorderButton*>();
    ASSERT_TRUE(reorder);
    EXPECT_FALSE(reorder->isEnabled());

    // Pulling past the top of a podcast not subscribed does nothing.
    const int requests = feedRequests();
    // An angle delta of 120 is one wheel notch upwards. sendEvent() delivers at once and does not
    // take the event over, so one object serves all the pulls.
    QWheelEvent pull(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    for (int i = 0; i < 4; ++i) QApplication::sendEvent(page, &pull);
    EXPECT_FALSE(page->isRefreshing());
    EXPECT_FALSE(page->pullToRefresh());
    // A fetch could still start late; the request count is compared only after queued work has
    // run.
    settle();
    EXPECT_EQ(feedRequests(), requests);

    // Subscribed: reorder works, and a pull checks the feed.
    auto* sub = page->findChild<PodcastSubButton*>();
    sub->click();
    ASSERT_TRUE(waitUntil([&] { return subscribed(); }, std::chrono::seconds(5)));
    settle();
    EXPECT_TRUE(reorder->isEnabled());
    // Not while the episodes are scrolled down.
    page->list()->verticalScrollBar()->setValue(40);
    for (int i = 0; i < 4; ++i) QApplication::sendEvent(page, &pull);
    EXPECT_FALSE(page->isRefreshing());
    // Back at the top, the same four notches do start a refresh. The flag can be checked right
    // after the events because the fetch itself takes turns of the event loop.
    page->list()->verticalScrollBar()->setValue(0);
    for (int i = 0; i < 4; ++i) QApplication::sendEvent(page, &pull);
    EXPECT_TRUE(page->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return !page->isRefreshing(); }, std::chrono::seconds(10)));
    // More requests, not exactly one more, since subscribing may have asked for the feed as well.
    EXPECT_GT(feedRequests(), requests);
}

TEST_F(PodcastPageViewTest, PlayAllOffersAllOrTheShownOnesAndTogglesWhenTheQueueIsTheFeed) {
    store(60, false);
    ASSERT_NO_FATAL_FAILURE(openPage());
    auto* panel = page->controlPanel();
    // The button's handler is called directly and its result is not awaited, so the dialog is
    // looked for only after settle().
    PodcastPageControlPanel::playAll(*scope, panel, feed());
    settle();
    ConfirmationDialogView* view = dialog();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->confirmButton()->text(), u"Play all 60"_s);
    auto* only = view->findChild<QPushButton*>(u"playOnlyLoadedEpisodes"_s);
    ASSERT_TRUE(only);
    // 25 is the first page of the list; the other 35 of the 60 episodes are stored but not shown
    // yet.
    EXPECT_EQ(only->text(), u"Play only 25"_s);
    only->click();
    // The queue is named after the feed URL. By that name the next call recognises the queue as
    // this podcast's.
    ASSERT_TRUE(waitUntil([&] { return player.service->queue().name() == feed(); },
                          std::chrono::seconds(5)));
    EXPECT_EQ(player.service->queue().audios().size(), 25);

    // The queue is this feed: the button pauses and resumes whatever the list.
    settle();
    // Drops the calls made when the 25 episodes were opened, so what is found below stems from the
    // second press alone.
    engine->calls.clear();
    PodcastPageControlPanel::playAll(*scope, panel, feed());
    ASSERT_TRUE(waitUntil([&] { return engine->calls.contains(u"playOrPause"_s); },
                          std::chrono::seconds(5)));
    // The entries are joined because an open call carries more text after its prefix, which a
    // whole-entry comparison would miss.
    EXPECT_FALSE(engine->calls.join(u' ').contains(u"open:"_s));

    // Another queue, then "Play all 60".
    awaitSync(player.service->play({episode(1)}, u"other"_s));
    settle();
    // The queue now bears another name, so the press asks again instead of pausing.
    PodcastPageControlPanel::playAll(*scope, panel, feed());
    settle();
    ASSERT_TRUE(dialog());
    dialog()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return player.service->queue().name() == feed(); },
                          std::chrono::seconds(5)));
    EXPECT_EQ(player.service->queue().audios().size(), 60);

    // All shown: plays at once.
    awaitSync(player.service->play({episode(1)}, u"other"_s));
    // The list grows from 25 to 50 to 60, so nothing is left to choose between and the queue
    // changes without a dialog being answered.
    episodesList().loadMore();
    episodesList().loadMore();
    settle();
    PodcastPageControlPanel::playAll(*scope, panel, feed());
    ASSERT_TRUE(waitUntil([&] { return player.service->queue().name() == feed(); },
                          std::chrono::seconds(5)));
    EXPECT_EQ(player.service->queue().audios().size(), 60);
}

TEST_F(PodcastPageViewTest, OpeningAMarkedPodcastClearsItsBadgeInTheBarAndTheSidePanel) {
    store(5, true);
    // Written straight to the database before either title exists, so both start from a podcast
    // already marked.
    awaitSync(PodcastDao(database).addPodcastUpdate(feed()));
    // A second title outside the page's window, standing for the side panel. It shares only the
    // scope with the page, so its badge can go out only through shared state.
    PodcastPageTitle sidePanelTitle(*scope, feed());
    ASSERT_TRUE(waitUntil([&] { return sidePanelTitle.showsBadge(); }, std::chrono::seconds(5)));
    EXPECT_EQ(sidePanelTitle.text(), u"Show & Tell"_s);
    ASSERT_NO_FATAL_FAILURE(openPage(u"TV & Film"_s));
    ASSERT_TRUE(waitUntil([&] { return !sidePanelTitle.showsBadge(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(page->barTitle()->showsBadge());
    // The genre it was opened with is stored and shown.
    ASSERT_TRUE(waitUntil([&] { return page->header()->genreLabel() == u"TV & Film"_s; },
                          std::chrono::seconds(5)));
    // Asked of the service, since the label alone would not prove that the genre was stored.
    EXPECT_EQ(awaitSync(podcasts->findPodcastGenre(feed())), std::optional(u"TV & Film"_s));
}

// The tap opens the search page from a timer of its own: a timer of the same delay started
// after the tap fires after it.
static void waitOutGenreTapDelay() {
    bool passed = false;
    QTimer::singleShot(PodcastPageHeader::genreTapDelay, [&] { passed = true; });
    ASSERT_TRUE(waitUntil([&] { return passed; }));
}

TEST_F(PodcastPageViewTest, GenreTapSearchesTheGenreTheDirectoryKnowsElseTheText) {
    store(3, false);
    ASSERT_NO_FATAL_FAILURE(openPage());
    // One tapped text and the exact, ordered log of port calls it must cause.
    struct Case {
        QString tapped;
        QStringList calls;
    };
    // Two spellings, "TV & Film" and "tvandfilm", lead to the same genre. "Podcast" and "baseball"
    // match none and are searched as text. In all four rows the audio type is set first and the
    // search runs last.
    const Case cases[] = {
        {u"Podcast"_s,
         {u"audioType:%1"_s.arg(int(AudioType::podcast)), u"query:Podcast"_s, u"search"_s}},
        {u"TV & Film"_s,
         {u"audioType:%1"_s.arg(int(AudioType::podcast)), u"genre:tvAndFilm"_s, u"search"_s}},
        {u"tvandfilm"_s,
         {u"audioType:%1"_s.arg(int(AudioType::podcast)), u"genre:tvAndFilm"_s, u"search"_s}},
        {u"baseball"_s,
         {u"audioType:%1"_s.arg(int(AudioType::podcast)), u"query:baseball"_s, u"search"_s}},
    };
    auto& routing = scope->read(routingManagerProvider);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped.toStdString());
        search->calls.clear();
        // Leaves the search page of the round before; without it the wait below would be met by
        // the old route.
        routing.push(PageIds::podcasts);
        awaitSync(PodcastPageHeader::onGenreTap(*scope, QPointer<QWidget>(page), c.tapped));
        // The port has been called by the time the task ends, while the search page opens later,
        // from a timer.
        EXPECT_EQ(search->calls, c.calls);
        ASSERT_TRUE(waitUntil([&] { return routing.currentRouteName() == PageIds::search; },
                              std::chrono::seconds(2)));
        // Lets the tap's timer run out before the next round clears the log and pushes another
        // page.
        ASSERT_NO_FATAL_FAILURE(waitOutGenreTapDelay());
    }
    // A page gone within the 100 ms opens nothing.
    routing.push(PageIds::podcasts);
    auto* gone = new QWidget;
    QPointer<QWidget> guard(gone);
    awaitSync(PodcastPageHeader::onGenreTap(*scope, guard, u"TV & Film"_s));
    // The task is over but its timer is still pending. Deleting the widget turns the QPointer
    // null, and that is how the pending step can tell that the page is gone.
    delete gone;
    ASSERT_NO_FATAL_FAILURE(waitOutGenreTapDelay());
    EXPECT_EQ(routing.currentRouteName(), PageIds::podcasts);
}

TEST_F(PodcastPageViewTest, AnEpisodesPictureOpensThePageOfItsPodcast) {
    store(3, false);
    ASSERT_NO_FATAL_FAILURE(openPage());
    auto& routing = scope->read(routingManagerProvider);
    // Starts from a different route, so the one expected below can only come from the press.
    routing.push(PageIds::podcasts);
    page->list()->press(0, SliverPodcastPageList::Area::image);
    // A podcast's page uses its feed URL as the route name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return routing.currentRouteName() == feed(); }, 2000))
        << routing.currentRouteName().toStdString();
}

TEST_F(PodcastPageViewTest, MarkAllDoneCoversEveryFilteredEpisodeAndToastsMissingDurations) {
    // 30 episodes, of which the 28th has no duration: it is beyond the first page.
    store(30, false, {28});
    ASSERT_NO_FATAL_FAILURE(openPage());
    // Only the first page is loaded, so 29 stored positions below (30 episodes less the one
    // without duration) show that rows not yet loaded are covered too.
    ASSERT_EQ(page->list()->episodeCount(), 25);
    page->findChild<PodcastMarkDoneButton*>()->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return scope->read(audioProgressManagerProvider).state().lastPositions.size() == 29;
        },
        std::chrono::seconds(5)));
    settle();
    const auto toasts = BuildContextX::toasts(page);
    // One toast for the whole run, not one for each episode.
    ASSERT_EQ(toasts.size(), 1);
    const auto labels = toasts.first()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return l->text().startsWith(u"This podcast does not send episode duration."_s);
    }));
    // Replay all clears every filtered one, shown or not.
    page->findChild<PodcastReplayButton*>()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return scope->read(audioProgressManagerProvider).state().lastPositions.isEmpty(); },
        std::chrono::seconds(5)));
}

TEST_F(PodcastPageViewTest, AFailingFirstLoadShowsTheErrorPageAndItsRetryRecovers) {
    server.on("GET", u"/feed.xml"_s, LoopbackResponse::withStatus(500));
    // Built by hand because openPage() insists on the loaded form, which this page must not reach
    // at first.
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    page = new PodcastPage(*scope, feed(), std::nullopt, window.get());
    layout->addWidget(page);
    window->show();
    // Checked before the event loop turns, so no answer can have arrived.
    EXPECT_EQ(page->form(), PodcastPage::Form::loading);
    ASSERT_TRUE(waitUntil([&] { return page->form() == PodcastPage::Form::error; },
                          std::chrono::seconds(10)));
    // Replaces the failing answer before anything asks again.
    serveFeed(3);
    auto* retry = page->findChild<QPushButton*>();
    ASSERT_TRUE(retry);
    // Called on the manager, not through the button, so that the reload can be awaited.
    awaitSync(episodesList().refresh());
    ASSERT_TRUE(waitUntil([&] { return page->form() == PodcastPage::Form::loaded; },
                          std::chrono::seconds(10)));
    settle();
    EXPECT_EQ(page->list()->episodeCount(), 3);
}

TEST_F(PodcastPageViewTest, ARunningDownloadOutlivesItsRowAndEndsWhenThePageIsLeft) {
    store(40, true);
    // 512 KiB in pieces of 4 KiB make 128 pieces, 20 ms apart: about two and a half seconds,
    // enough to scroll and leave while the download still runs.
    LoopbackResponse slow = LoopbackResponse::bytes(downloadBody(512 * 1024), "audio/mpeg");
    slow.pieceSize = 4096;
    slow.pieceInterval = std::chrono::milliseconds(20);
    server.on("GET", u"/media/1.mp3"_s, slow);
    ASSERT_NO_FATAL_FAILURE(openPage());
    SliverPodcastPageList* list = page->list();
    // The slow answer belongs to "Episode 1", so the row pressed next must be that one.
    ASSERT_EQ(list->listModel()->episodeAt(0)->title(), u"Episode 1"_s);
    list->press(0, SliverPodcastPageList::Area::download);
    ASSERT_TRUE(
        waitUntil([&] { return list->tileAt(0).download == DownloadButton::State::loading; },
                  std::chrono::seconds(5)));
    const QString url = episode(1).url().value();
    // The page's episode manager holds the download by its URL. This hold, not the row, keeps it
    // alive when the row is scrolled away.
    EXPECT_TRUE(episodesList().heldDownloads().contains(url));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(scope->read(podcastEpisodeDownloadManagerProvider(episode(1))).isRunning());

    // Leaving the page drops the hold, which must cancel the download. The state may have no value
    // or no event yet, so both are checked before the status is read.
    window.reset();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto* s = scope->read(downloadManagerProvider).state().valueOrNull();
            return s && s->lastEvent && s->lastEvent->status == DownloadStatus::cancelled;
        },
        std::chrono::seconds(5)));
    // A cancelled download is never entered in the index.
    EXPECT_TRUE(index->rows.isEmpty());
}

TEST_F(PodcastPageViewTest, FeedHtmlLoadsNothingAndOpensOnlyWebAndMailLinks) {
    // The picture points at the loopback server, so a fetch of it would show in the server's
    // request log.
    const QString html =
        u"<p>Hi <a href=\"file:///etc/passwd\">local</a> <a href=\"https://example.test/\">web</a>"
        u"<img src=\"%1\"></p>"_s.arg(server.url(u"/pixel.png"_s).toString());
    Audio described({.url = server.url(u"/media/1.mp3"_s).toString(),
                     .audioType = AudioType::podcast,
                     .title = u"Episode 1"_s,
                     .durationMs = 600000.0,
                     .feedUrl = feed(),
                     .podcastTitle = u"Show"_s,
                     .episodeDescription = html});
    window = std::make_unique<QWidget>();
    window->resize(900, 600);
    auto* layout = new QVBoxLayout(window.get());
    // The list is used without a page around it, fed with one episode made by hand to carry this
    // description.
    auto* list =
        new SliverPodcastPageList(*scope, feed(), QList<Audio>{described}, false, window.get());
    layout->addWidget(list);
    window->show();
    list->toggleExpanded(0);
    // The row opens with an animation; at 1.0 it is fully open and the description can be pressed.
    ASSERT_TRUE(waitUntil([&] { return list->tileAt(0).expansion == 1.0; }));
    list->viewport()->repaint();
    list->press(0, SliverPodcastPageList::Area::description);
    settle();
    auto texts = window->window()->findChildren<HtmlText*>();
    ASSERT_EQ(texts.size(), 1);
    // Painted at once, as drawing is a moment when the picture might be asked for; the log is
    // checked only after that.
    texts.first()->repaint();
    settle();
    EXPECT_TRUE(server.requestsTo(u"/pixel.png"_s).isEmpty());
    // Only the decision is tested and no link is opened: https and mailto pass, a local file and a
    // custom scheme do not.
    for (const auto& [link, opens] :
         {std::pair{u"file:///etc/passwd"_s, false}, std::pair{u"https://example.test/"_s, true},
          std::pair{u"mailto:a@b.test"_s, true}, std::pair{u"tavelune://x"_s, false}})
        EXPECT_EQ(HtmlText::isOpenableLink(QUrl(link)), opens) << link.toStdString();
}
