/*
 * Tests the podcast collection from its pure rules up to the page with its filter chips, cards and
 * dialogs. The rules tests feed plain inputs, while the page tests subscribe to feeds on the
 * loopback server, open the page and click or scroll as a user would. Loading, checking and
 * clearing marks run asynchronously, so results are awaited with waitUntil() or settle() before
 * they are compared. Views are replaced when the content changes; tests therefore ask the page
 * body again for its grid after a switch.
 */
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_overlay.h"
#include "podcast_collection/podcast_collection_fixture.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/manager/podcast_updates_only_manager.h"
#include "podcasts/view/podcast_collection_card.h"
#include "podcasts/view/podcast_collection_control_panel.h"
#include "podcasts/view/podcast_collection_grid.h"
#include "podcasts/view/podcast_collection_rules.h"
#include "podcasts/view/podcasts_collection_body.h"
#include "podcasts/view/podcasts_page.h"
#include "podcasts/view/sliver_new_epispdes_list.h"

#include "common/navigation/page_ids.h"
#include "common/service/image_cache.h"
#include "common/view/controls/error_body.h"
#include "podcast_page/recording_search_port.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// The cases pin the order of precedence. A failure wins over a running check, a running check over
// the updates filter, and marks with the filter on show the episode list even without
// subscriptions. With the filter off, or with no marks, subscriptions lead to the grid.
TEST(PodcastCollectionRulesTest, ContentIsTheFirstCaseThatApplies) {
    const QMap<QString, QList<Audio>> marked{{u"a"_s, {}}};
    struct Case {
        const char* name;
        PodcastCollectionInput input;
        PodcastCollectionContent content;
    };
    const std::vector<Case> cases{
        // A set still loading counts as empty.
        {"loading", {}, PodcastCollectionContent::empty},
        {"failed",
         {.subscribedFailed = true, .updateRunning = true},
         PodcastCollectionContent::error},
        {"running",
         {.updateRunning = true, .updatesOnly = true, .subscribed = {u"a"_s}, .updates = marked},
         PodcastCollectionContent::progress},
        {"marks only",
         {.updatesOnly = true, .updates = marked},
         PodcastCollectionContent::newEpisodes},
        {"marks, filter off",
         {.subscribed = {u"a"_s}, .updates = marked},
         PodcastCollectionContent::grid},
        {"no news", {.updatesOnly = true, .subscribed = {u"a"_s}}, PodcastCollectionContent::grid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PodcastCollectionRules::content(c.input), c.content) << c.name;
}

TEST(PodcastCollectionRulesTest, CellsFollowTheActiveFilter) {
    const QStringList subscribed{u"a"_s, u"b"_s, u"c"_s};
    using Cells = QList<PodcastCollectionCell>;
    // Has no feed URL. With downloads in x and c the result is two cells, one per such feed: c,
    // the subscribed one, comes first and the empty cell fills the rest.
    const PodcastCollectionCell empty;
    // Every subscription, the updated one marked.
    EXPECT_EQ(PodcastCollectionRules::cells({.subscribed = subscribed, .updates = {{u"b"_s, {}}}}),
              (Cells{{u"a"_s, false}, {u"b"_s, true}, {u"c"_s, false}}));
    // A feed with downloads that is not subscribed still counts: its cell stays empty.
    EXPECT_EQ(PodcastCollectionRules::cells({.downloadsOnly = true,
                                             .subscribed = subscribed,
                                             .feedsWithDownloads = {u"x"_s, u"c"_s}}),
              (Cells{{u"c"_s, false}, empty}));
    // Nothing new and no marks: no cell at all.
    EXPECT_TRUE(
        PodcastCollectionRules::cells({.updatesOnly = true, .subscribed = subscribed}).isEmpty());
}

// 0.999 is 99.9 percent and is cut to 99, where rounding would show 100 before the check has
// ended.
TEST(PodcastCollectionRulesTest, ProgressIsCutToWholePercent) {
    for (auto [progress, percent] :
         std::vector<std::pair<double, int>>{{0.0, 0}, {0.999, 99}, {0.5, 50}, {1.0, 100}})
        EXPECT_EQ(PodcastCollectionRules::percent(progress), percent) << progress;
    // Up to ten podcasts are checked without a question; the eleventh brings the dialog.
    EXPECT_FALSE(PodcastCollectionRules::checkNeedsConfirmation(10));
    EXPECT_TRUE(PodcastCollectionRules::checkNeedsConfirmation(11));
}

// Chip 0 is the updates filter and chip 1 the downloads filter. A tap toggles its own filter and
// clears the other: from downloads on, tapping chip 0 leaves updates on and downloads off. The
// check starts only when chip 0 switches its filter on, not when it switches it off.
TEST_F(PodcastCollectionTest, TheChipsSwitchEachOtherOff) {
    struct Case {
        bool updatesOnly, downloadsOnly;
        int chip;
        bool updatesAfter, downloadsAfter, checkStarted;
    };
    const std::vector<Case> cases{
        {false, false, 0, true, false, true},  {false, true, 0, true, false, true},
        {true, false, 0, false, false, false}, {false, false, 1, false, true, false},
        {true, false, 1, false, true, false},  {false, true, 1, false, false, false},
    };
    auto& updatesOnly = scope->read(podcastUpdatesOnlyManagerProvider);
    auto& downloadsOnly = scope->read(podcastDownloadsOnlyManagerProvider);
    for (const Case& c : cases) {
        // The managers live as long as the scope, so both are set anew to keep one case from
        // leaking into the next.
        updatesOnly.set(c.updatesOnly);
        downloadsOnly.set(c.downloadsOnly);
        bool started = false;
        PodcastCollectionControlPanel::tap(*scope, c.chip, [&] { started = true; });
        EXPECT_EQ(updatesOnly.state(), c.updatesAfter)
            << c.chip << c.updatesOnly << c.downloadsOnly;
        EXPECT_EQ(downloadsOnly.state(), c.downloadsAfter)
            << c.chip << c.updatesOnly << c.downloadsOnly;
        EXPECT_EQ(started, c.checkStarted) << c.chip << c.updatesOnly << c.downloadsOnly;
    }
}

// N subscriptions served by one handler, and the collection page shown.
class PodcastCollectionCheckTest : public PodcastCollectionTest {
protected:
    // Each feed gets its own path and one episode. The number is padded to two digits, so feed 3
    // is "Show 03" and names sort in numeric order.
    void subscribeMany(int count) {
        for (int i = 0; i < count; ++i)
            subscribe(u"/feed%1.xml"_s.arg(i), u"Show %1"_s.arg(i, 2, 10, QChar(u'0')),
                      {u"https://m.test/%1.mp3"_s.arg(i)});
    }
    PodcastsCollectionBody* openCollection() {
        auto* page = new PodcastsPage(*scope);
        show(page);
        // Needs at least one subscription, since without one the content is empty rather than the
        // grid. EXPECT is used because a failing ASSERT returns void and cannot stand in a
        // function with a result.
        EXPECT_TRUE(
            waitUntil([&] { return page->body()->content() == PodcastCollectionContent::grid; }));
        return page->body();
    }
    const PodcastUpdatesState& updates() {
        return scope->read(podcastUpdatesManagerProvider).state();
    }
    // Looks through the open overlays on each call and gives null when no question is up, so a
    // result should not be kept after the dialog is answered.
    ConfirmationDialogView* dialog() {
        for (ModalOverlay* overlay : ModalOverlay::openOverlays(window.get()))
            if (auto* view = overlay->findChild<ConfirmationDialogView*>()) return view;
        return nullptr;
    }
    // The separator keeps a phrase from matching across two neighbouring labels.
    static QString texts(QWidget* view) {
        QStringList all;
        for (QLabel* label : view->findChildren<QLabel*>()) all << label->text();
        return all.join(u'|');
    }
};

TEST_F(PodcastCollectionCheckTest, TenSubscriptionsAreCheckedWithoutAsking) {
    subscribeMany(10);
    PodcastsCollectionBody* body = openCollection();
    body->controlPanel()->chips().at(0)->click();
    EXPECT_FALSE(dialog());
    // Every subscription, by the empty list.
    ASSERT_TRUE(waitUntil([&] { return updates().lastCapsule && !updates().isRunning; }));
    EXPECT_EQ(*updates().lastCapsule, PodcastUpdateCapsule());
    EXPECT_TRUE(scope->read(podcastUpdatesOnlyManagerProvider).state());
}

TEST_F(PodcastCollectionCheckTest, ElevenSubscriptionsAskFirst) {
    subscribeMany(11);
    PodcastsCollectionBody* body = openCollection();
    body->controlPanel()->chips().at(0)->click();
    settle();
    ConfirmationDialogView* asking = dialog();
    ASSERT_TRUE(asking);
    EXPECT_TRUE(
        texts(asking).contains(u"Are you sure you want to check for updates for 11 podcasts?"_s))
        << texts(asking).toStdString();
    // The filter does not wait for the answer; the check does.
    EXPECT_TRUE(scope->read(podcastUpdatesOnlyManagerProvider).state());
    EXPECT_FALSE(updates().lastCapsule);

    asking->pressConfirm();
    ASSERT_TRUE(waitUntil([&] { return updates().lastCapsule && !updates().isRunning; }));
    EXPECT_TRUE(waitUntil([&] { return !dialog(); }));
}

TEST_F(PodcastCollectionCheckTest, PullingDownAsksTooAndACancelledQuestionChecksNothing) {
    subscribeMany(11);
    PodcastsCollectionBody* body = openCollection();
    QWidget* viewport = body->grid()->viewport();
    // Two notches at the top make one pull, and the grid is still at its top.
    for (int i = 0; i < 2; ++i) {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    settle();
    ASSERT_TRUE(dialog());
    dialog()->pressCancel();
    settle();
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(updates().lastCapsule);
    // The 11 requests are those of subscribeMany, one per feed; a check would have added to them.
    EXPECT_EQ(f.server.requestCount(), 11);
}

TEST_F(PodcastCollectionCheckTest, DownloadsOnlyLeavesCellsOfUnsubscribedFeedsEmpty) {
    const QString a = subscribe(u"/a.xml"_s, u"A"_s, {u"https://m.test/a.mp3"_s});
    const QString b = subscribe(u"/b.xml"_s, u"B"_s, {u"https://m.test/b.mp3"_s});
    // b has a downloaded episode, a has none, and the third feed has one without being subscribed.
    // The filter should thus show b and one empty cell.
    OrderedStringMap files;
    files.insert(u"https://m.test/b.mp3"_s, u"/downloads/b.mp3"_s);
    files.insert(u"https://m.test/x.mp3"_s, u"/downloads/x.mp3"_s);
    f.service->setDownloads(files, {b, u"https://gone.test/x.xml"_s});
    PodcastsCollectionBody* body = openCollection();
    ASSERT_EQ(body->grid()->cells().size(), 2);

    body->controlPanel()->chips().at(1)->click();
    // Both the full and the filtered grid have two cells, so the size alone cannot show the
    // switch; the missing feed URL of the second cell can. The grid may be null while the content
    // changes.
    ASSERT_TRUE(waitUntil([&] {
        return body->grid() && body->grid()->cells().size() == 2 &&
               !body->grid()->cells().at(1).feedUrl;
    }));
    EXPECT_EQ(body->grid()->cells().at(0).feedUrl, b);
    EXPECT_TRUE(body->controlPanel()->chips().at(1)->isChecked());
    Q_UNUSED(a);
}

TEST_F(PodcastCollectionCheckTest, LeavingTheNewEpisodesClearsTheirMarks) {
    const QString a = subscribe(u"/a.xml"_s, u"A"_s, {u"https://m.test/a1.mp3"_s});
    subscribe(u"/b.xml"_s, u"B"_s, {u"https://m.test/b1.mp3"_s});
    // Replaces the answer set by subscribe(): a2 is new to feed A, while B stays as it was. The
    // check should thus report one episode and mark A alone.
    f.server.on("GET", u"/a.xml"_s,
                LoopbackResponse::xml(
                    feed(u"A"_s, {u"https://m.test/a2.mp3"_s, u"https://m.test/a1.mp3"_s})));
    PodcastsCollectionBody* body = openCollection();
    body->controlPanel()->chips().at(0)->click();
    ASSERT_TRUE(waitUntil([&] { return body->newEpisodesList() != nullptr; }));
    SliverNewEpispdesList* list = body->newEpisodesList();
    ASSERT_EQ(list->episodes().size(), 1);
    EXPECT_EQ(list->episodes().first().url(), u"https://m.test/a2.mp3"_s);
    EXPECT_EQ(awaitSync(f.dao->getPodcastUpdates()), OrderedStringSet{a});

    // Switching the filter off takes the list away, and with it the marks.
    body->controlPanel()->chips().at(0)->click();
    ASSERT_TRUE(waitUntil([&] { return body->content() == PodcastCollectionContent::grid; }));
    // The grid can appear before the marks are cleared, so the end of that run has its own wait.
    ASSERT_TRUE(waitUntil([&] { return !updates().isRunning && updates().updates.isEmpty(); }));
    EXPECT_EQ(updates().lastCapsule->type, PodcastUpdateType::remove);
    EXPECT_TRUE(awaitSync(f.dao->getPodcastUpdates()).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return body->grid() != nullptr; }));
    for (const PodcastCollectionCell& cell : body->grid()->cells()) EXPECT_FALSE(cell.updated);
}

TEST_F(PodcastCollectionCheckTest, ACardsPlayButtonQueuesTheFeed) {
    const QString a =
        subscribe(u"/a.xml"_s, u"A"_s, {u"https://m.test/a2.mp3"_s, u"https://m.test/a1.mp3"_s});
    auto* grid = new PodcastCollectionGrid(*scope, {{a, false}});
    show(grid);
    const QRect play = grid->playButtonRect(0);
    // Hovering comes first, as a user's mouse would, and hoveredRow() confirms that the move
    // reached row 0 before the click.
    QTest::mouseMove(grid->viewport(), play.center());
    settle();
    ASSERT_EQ(grid->hoveredRow(), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, play.center());
    ASSERT_TRUE(waitUntil([&] { return queueName() == a; }));
    EXPECT_EQ(scope->read(queueManagerProvider).state().audios().size(), 2);
    EXPECT_FALSE(engine->opened.isEmpty());
    // The card itself opens the podcast's page.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->cardRect(0).topLeft() + QPoint(10, 10));
    // The click landed ten pixels inside the card's corner, clear of the play button, and the
    // route is named after the feed URL.
    EXPECT_EQ(routing->currentRouteName(), a);
}

TEST_F(PodcastCollectionCheckTest, ACoverIsDecodedAt300However) {
    // Four to three, so scaling shows that the shorter side sets the size: with 900 brought to
    // 300, the longer side becomes 1200 * 300 / 900 = 400.
    QImage big(1200, 900, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    f.server.on("GET", u"/cover.png"_s, LoopbackResponse::bytes(png, "image/png"));
    QByteArray xml = feed(u"Pictured"_s, {u"https://m.test/p1.mp3"_s});
    // feed() writes no image element, so one is spliced in right after the channel opens.
    xml.replace("<channel>", "<channel><image><url>" +
                                 f.server.url(u"/cover.png"_s).toString().toUtf8() +
                                 "</url></image>");
    f.server.on("GET", u"/pictured.xml"_s, LoopbackResponse::xml(xml));
    const QString pictured = f.feedUrl(u"/pictured.xml"_s);
    awaitSync(f.service->findEpisodes(pictured, false));
    ImageCache::Options options;
    options.diskFolder = f.dir.filePath(u"image-cache"_s);
    // Registered before the grid is created, so the grid's cover requests find this cache;
    // TearDown removes it with the rest of the registry.
    ServiceRegistry::instance().registerInstance(std::make_shared<ImageCache>(options));

    auto* grid = new PodcastCollectionGrid(*scope, {{pictured, false}});
    show(grid);
    ASSERT_TRUE(waitUntil([&] { return grid->face(pictured).image.has_value(); }));
    const QImage image = *grid->face(pictured).image;
    EXPECT_EQ(qMin(image.width(), image.height()), PodcastCollectionGrid::decodeSize);
    EXPECT_LE(qMax(image.width(), image.height()), 400);
}

TEST_F(PodcastCollectionCheckTest, AFailedCollectionOffersARetryAndAnEmptyOneTheSearch) {
    auto rename = [&](const QString& from, const QString& to) {
        // Table names cannot be bound as SQL parameters, so they are joined into the statement.
        // With the table away, reading the subscriptions fails and the page shows its error.
        awaitSync(f.database->run([from, to](SqlConnection& c) {
            c.execute(u"ALTER TABLE "_s + from + u" RENAME TO "_s + to, {});
        }));
    };
    rename(u"podcast_table"_s, u"podcast_table_away"_s);
    auto* page = new PodcastsPage(*scope);
    show(page);
    PodcastsCollectionBody* body = page->body();
    ASSERT_TRUE(waitUntil([&] { return body->content() == PodcastCollectionContent::error; }));
    auto* error = qobject_cast<ErrorBody*>(body->contentView());
    ASSERT_TRUE(error);
    // No button that closes the program.
    ASSERT_EQ(error->buttons().size(), 2);

    // Once the table is back, the first button, the retry, reads again; no feed was ever
    // subscribed, so the content is empty rather than the grid.
    rename(u"podcast_table_away"_s, u"podcast_table"_s);
    qobject_cast<QAbstractButton*>(error->buttons().first())->click();
    ASSERT_TRUE(waitUntil([&] { return body->content() == PodcastCollectionContent::empty; }));

    auto search = std::make_shared<RecordingSearchPort>();
    ServiceRegistry::instance().registerInstance<SearchPort>(search);
    body->contentView()->findChild<QAbstractButton*>(u"discoverButton"_s)->click();
    // Opening the search from the empty page switches the audio type, clears the query and
    // searches, in that order.
    EXPECT_EQ(search->calls, (QStringList{u"audioType:2"_s, u"query:<none>"_s, u"search"_s}));
    EXPECT_EQ(routing->currentRouteName(), PageIds::search);

    // The header's search button leaves a search already on podcasts as it was.
    search->calls.clear();
    page->findChild<QAbstractButton*>(u"podcastsSearchButton"_s)->click();
    EXPECT_TRUE(search->calls.isEmpty());
    // Away from podcasts, the header button switches the audio type, chooses the title search and
    // searches; the query is left alone.
    search->type = AudioType::local;
    page->findChild<QAbstractButton*>(u"podcastsSearchButton"_s)->click();
    EXPECT_EQ(search->calls,
              (QStringList{u"audioType:2"_s, u"searchType:%1"_s.arg(int(SearchType::podcastTitle)),
                           u"search"_s}));
}

TEST(PodcastCollectionGridModelTest, ASameSizedListRepaintsOnlyTheChangedCellsAnotherResets) {
    PodcastCollectionGridModel model;
    // Checks the model's signals and indexes at each change and aborts on the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<PodcastCollectionCell> cells{{u"https://a.test/1.xml"_s, false},
                                       {u"https://a.test/2.xml"_s, false},
                                       {std::nullopt, false}};
    model.setCells(cells);
    // The spies start after the first filling, whose signals should not count.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    cells[1].updated = true;
    model.setCells(cells);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_TRUE(model.index(1).data(PodcastCollectionGridModel::updatedRole).toBool());
    EXPECT_EQ(reset.size(), 0);
    // Going from three cells to two changes the size, which calls for a reset in place of
    // dataChanged.
    cells.removeLast();
    model.setCells(cells);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    model.setCells({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PodcastCollectionTest, TheGridAsksOnlyForTheCardsInSight) {
    QList<PodcastCollectionCell> cells;
    for (int i = 0; i < 600; ++i)
        cells << PodcastCollectionCell{u"https://feeds.test/%1.xml"_s.arg(i), false};
    auto* grid = new PodcastCollectionGrid(*scope, cells);
    show(grid);
    const int columns = PodcastCollectionGrid::columnsFor(grid->viewport()->width());
    // The extra row is the one cut off at the lower edge.
    const int rowsInSight = grid->viewport()->height() / PodcastCollectionGrid::cellHeight + 1;
    EXPECT_GT(grid->askedCount(), 0);
    EXPECT_LE(grid->askedCount(), columns * rowsInSight);
    EXPECT_LE(grid->gridSize().width(),
              PodcastCollectionGrid::maxCellWidth + PodcastCollectionGrid::spacing);
    EXPECT_EQ(grid->gridSize().height(), PodcastCollectionGrid::cellHeight);

    // A jump to the end brings one more screenful at most; rows passed over in between are not
    // asked for.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    EXPECT_LE(grid->askedCount(), 2 * columns * rowsInSight);
    // A podcast without stored information is "Podcast".
    EXPECT_EQ(PodcastCollectionCard::caption(std::nullopt), u"Podcast"_s);
    EXPECT_EQ(PodcastCollectionCard::caption(u"C++ <templates> & Tom"_s),
              u"C++ <templates> & Tom"_s);
}

}  // namespace
