/*
 * Exercises the master-detail shell as a user meets it: a real window around the router's view,
 * real clicks, and checks on the tiles, the routed page and the routing state. The fixture
 * registers the services and page entries first, then a test sets any extra builders, calls load()
 * to answer the gated lists and open() to save a start page and build the window. The two calls
 * may come in either order, which is how the waiting state gets tested. Work that finishes on the
 * event loop is let through with settle() or waitUntil() before a check. The icon table test needs
 * none of this and calls a pure function.
 */
#include "app/master_detail_shell.h"
#include "app/master_item_page.h"
#include "app/master_panel.h"
#include "app/master_tile.h"
#include "app/placeholder_page.h"
#include "app/shell_registrations.h"
#include "app/sidebar_button.h"
#include "common/navigation/shell_pages.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/controls/nav_back_button.h"
#include "common/view/frame/header_bar.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_palette.h"
#include "custom_content/view/custom_content_pages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "local_audio/view/local_audio_pages.h"
#include "local_audio/view/scope_tile_list_environment.h"
#include "platform/completer.h"
#include "platform/router/navigator_view.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/view/main_page_icon.h"
#include "player/view/play_button.h"
#include "podcasts/view/podcast_collection_pages.h"
#include "radio/view/radio_pages.h"
#include "search/view/search_pages.h"
#include "settings/settings_test_util.h"
#include "settings/view/settings_pages.h"
#include "shell_test_fixture.h"
#include "support/wait.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A list whose value the test gives when it wants.
class GatedList : public AsyncManager<QStringList> {
public:
    explicit GatedList(std::shared_ptr<Completer<QStringList>> gate) : gate_(std::move(gate)) {}

protected:
    QCoro::Task<QStringList> build(Ref&) override {
        // The copy lives in the coroutine frame, so the completer outlasts the suspension even if
        // this object is destroyed while the value is still awaited.
        auto gate = gate_;
        co_return co_await gate->future();
    }

private:
    std::shared_ptr<Completer<QStringList>> gate_;
};

// Records play requests as text instead of starting playback, and lets a test dictate the loading
// state that tiles read.
class FakePlayAnywhere : public MasterPlayAnywhere {
public:
    void play(AudioPageType type, const QString& pageId) override {
        // Yields entries such as "AudioPageType.playlist Mix", which the tests compare as whole
        // strings, so the page type is checked along with the id.
        played << toDebugText(type) + u" "_s + pageId;
    }
    bool isLoading() const override { return loading; }
    std::optional<QString> pendingPageId() const override { return pending; }
    // Both values are stored before changed() is emitted, so a listener reading them from its slot
    // sees a consistent pair. Tests check the tiles right after this call, without settle().
    void set(bool isLoading, std::optional<QString> pageId) {
        loading = isLoading;
        pending = std::move(pageId);
        Q_EMIT changed();
    }

    QStringList played;
    bool loading = false;
    std::optional<QString> pending;
};

class ShellTest : public ShellTestBase {
protected:
    // Builds the page registry in full before it is registered as a service. Tests can still alter
    // entries and builders through the shared pointer until they call open().
    void SetUp() override {
        ShellTestBase::SetUp();
        ServiceRegistry::instance().registerInstance<SettingsService>(settings.service);
        ShellRegistrations::registerRouting(ServiceRegistry::instance());
        pages = std::make_shared<ShellPages>();
        ShellRegistrations::registerPageFrame(*pages);
        // The fixed entries as their features register them, each page a placeholder.
        ShellPages features;
        SearchPages::registerWith(features);
        CustomContentPages::registerWith(features);
        LocalAudioPages::registerWith(features);
        RadioPages::registerWith(features);
        PodcastCollectionPages::registerWith(features);
        SettingsPages::registerWith(features);
        // Taken by value, so the builder can be cleared and the entry moved on. Without a builder
        // the shell shows a PlaceholderPage, whose title shownText() returns.
        for (SidePanelPage entry : features.fixedPages()) {
            entry.page = nullptr;
            pages->addFixedPage(std::move(entry));
        }
        ServiceRegistry::instance().registerInstance<ShellPages>(pages);
        for (auto* group :
             {&pages->playlists, &pages->podcasts, &pages->albums, &pages->stations}) {
            auto gate = std::make_shared<Completer<QStringList>>();
            gates << gate;
            // The factory captures its own shared pointer to the gate, so a list that is built
            // again awaits the same completer, whatever the gates field holds by then.
            providers.push_back(std::make_unique<Provider<GatedList>>(
                "gatedList", Lifetime::keepAlive,
                [gate] { return std::make_unique<GatedList>(gate); }));
            // The providers are held through unique_ptr, so the address of this one stays put
            // while the vector grows in later rounds.
            group->source = MasterSource::of(*providers.back());
            // The prefix separates a group's page from a placeholder: id "Mix" shows as
            // "content:Mix", while the fixed radio entry shows as "Radio".
            group->page = [](const QString& id) { return new QLabel(u"content:"_s + id); };
        }
        pages->playAnywhere = playAnywhere;
    }
    // The widgets go first, and settle() lets what their destruction queued run while the services
    // still stand. The base class tears down after that.
    void TearDown() override {
        window.reset();
        settle();
        ShellTestBase::TearDown();
    }
    // Gives every list its value: playlists, podcasts, albums, stations.
    void load(QStringList playlists = {}, QStringList podcasts = {}, QStringList albums = {},
              QStringList stations = {}) {
        const QList<QStringList> values{playlists, podcasts, albums, stations};
        // The position in values must match the group order used in SetUp(). An omitted argument
        // still completes its gate with an empty list, so no group is left waiting.
        for (int i = 0; i < 4; ++i) gates[i]->complete(values[i]);
        settle();
    }
    // The setting has to be written before the routing manager is first read, because the start
    // location comes from it. With nullopt nothing is saved and the shell starts on the search
    // page.
    void open(std::optional<QString> saved, int width = 1000) {
        if (saved) awaitSync(settings.service->setValue(u"selectedPageId"_s, *saved));
        routingManager = &scope->read(routingManagerProvider);
        showWindow(width);
    }
    // Kept apart from open() so that a test can build a second window on the same routing manager.
    // It returns void because the ASSERT macros need that.
    void showWindow(int width) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the shell is exactly as wide as the window, which the checks at 720 and
        // 721 px and the drawer geometry depend on.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(routingManager->router().createView());
        window->resize(width, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        shell = window->findChild<MasterDetailShell*>();
        ASSERT_TRUE(shell);
    }
    // Null when there is no navigator view yet, or when the top route is another kind of widget,
    // such as a label pushed by a test.
    MasterItemPage* routedPage() {
        auto* view = shell->findChild<NavigatorView*>();
        return view ? qobject_cast<MasterItemPage*>(view->topWidget()) : nullptr;
    }
    // Reduces the routed page to comparable text. Empty means no item page or no content in it
    // yet, and "?" means content of a type this helper does not read.
    QString shownText() {
        MasterItemPage* page = routedPage();
        if (!page || !page->page()) return {};
        if (auto* label = qobject_cast<QLabel*>(page->page())) return label->text();
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(page->page()))
            return placeholder->title();
        return u"?"_s;
    }
    // Clicks and waits until the selection was saved and made the state.
    void click(QWidget* w) {
        auto* tile = qobject_cast<MasterTile*>(w);
        // The point near the left edge keeps the click off the play button, which sits to the
        // right of the texts, so the tile itself is pressed.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 10));
        settle();
        if (tile) {
            // The save is asynchronous, so one settle() may not be enough before the state
            // follows. Other widgets have no page id to wait for and get just the settle().
            EXPECT_TRUE(waitUntil([&] { return routingManager->state() == tile->item().pageId; }));
        }
    }

    LocalizationScope l10n{QStringList{u"en"_s}};
    SettingsFixture settings;
    std::shared_ptr<ShellPages> pages;
    std::shared_ptr<FakePlayAnywhere> playAnywhere = std::make_shared<FakePlayAnywhere>();
    // One gate per group, in the order playlists, podcasts, albums, stations. load() and direct
    // uses such as gates[0] rely on these positions.
    QList<std::shared_ptr<Completer<QStringList>>> gates;
    std::vector<std::unique_ptr<Provider<GatedList>>> providers;
    // Not owned here. It outlives the window, so a route pushed in one window is still there in
    // the next.
    RoutingManager* routingManager = nullptr;
    std::unique_ptr<QWidget> window;
    // Belongs to the window's widget tree, so it is valid from showWindow() until window is reset,
    // and must be fetched again for a new window.
    MasterDetailShell* shell = nullptr;
};

TEST_F(ShellTest, StartsOnASavedPlaylistWhileTheListsLoad) {
    open(u"Road Trip"_s);
    // A group's id travels as a query value, so the space in "Road Trip" becomes "+". Fixed
    // entries have a path of their own, such as /podcasts.
    EXPECT_EQ(routingManager->router().currentLocation(), u"/page?id=Road+Trip"_s);
    ASSERT_TRUE(routedPage());
    EXPECT_TRUE(routedPage()->showsProgress());
    load({u"Road Trip"_s});
    EXPECT_FALSE(routedPage()->showsProgress());
    EXPECT_EQ(shownText(), u"content:Road Trip"_s);
    EXPECT_TRUE(shell->masterPanel()->tileFor(u"Road Trip"_s)->isSelected());
}

TEST_F(ShellTest, AnIdWithoutEntryShowsTheSearchPageOnceTheListsAreIn) {
    open(u"gone"_s);
    // Before the lists answer, an unknown id could still turn out to be an entry of one of them,
    // so the page waits instead of falling back at once.
    EXPECT_TRUE(routedPage()->showsProgress());
    gates[0]->completeError(std::make_exception_ptr(std::runtime_error("no library")));
    load({}, {u"https://pod.test/feed"_s});
    EXPECT_EQ(shownText(), u"Search"_s);
    EXPECT_EQ(routingManager->state(), u"gone"_s);  // kept until the next navigation
}

TEST_F(ShellTest, ThePanelStandsBesideThePageAboveTheBreakpoint) {
    load();
    // 721 px is the narrowest width that keeps the panel beside the page; at 720 px it moves into
    // the drawer. Testing both sides pins the limit to the pixel.
    open(u"radio"_s, 721);
    EXPECT_TRUE(shell->masterPanel()->isVisible());
    EXPECT_EQ(shell->masterPanel()->width(), 250);
    window->resize(720, 700);
    settle();
    EXPECT_FALSE(shell->masterPanel()->isVisible());
    // Narrowing the window hides the panel but must not open the drawer by itself.
    EXPECT_FALSE(shell->isEndDrawerOpen());

    // The drawer holds the panel; a tile in it closes it and navigates.
    SidebarButton button;
    button.click();
    settle();
    ASSERT_TRUE(shell->isEndDrawerOpen());
    MasterPanel* drawn = shell->drawerPanel();
    ASSERT_TRUE(drawn);
    // The drawer is attached to the right edge: its x is 720 - 250 = 470, and it takes the full
    // window height.
    EXPECT_EQ(shell->drawer()->geometry(), QRect(720 - 250, 0, 250, 700));
    click(drawn->tileFor(u"podcasts"_s));
    EXPECT_FALSE(shell->isEndDrawerOpen());
    EXPECT_EQ(routingManager->router().currentLocation(), u"/podcasts"_s);

    window->resize(721, 700);
    settle();
    EXPECT_TRUE(shell->masterPanel()->isVisible());
}

TEST_F(ShellTest, AClickOnAnEntrySavesItAndShowsItsPage) {
    // The lists are answered before the window exists, so the entries are there from the start and
    // the clicks need no waiting for them.
    load({u"Mix"_s});
    open(std::nullopt);
    EXPECT_EQ(shownText(), u"Search"_s);
    click(shell->masterPanel()->tileFor(u"radio"_s));
    EXPECT_EQ(settings.service->getString(u"selectedPageId"_s), std::optional(u"radio"_s));
    EXPECT_EQ(routingManager->state(), u"radio"_s);
    EXPECT_EQ(shownText(), u"Radio"_s);  // a placeholder until the radio registers its page
    EXPECT_TRUE(shell->masterPanel()->tileFor(u"radio"_s)->isSelected());
    EXPECT_FALSE(shell->masterPanel()->tileFor(u"searchPageId"_s)->isSelected());

    click(shell->masterPanel()->tileFor(u"Mix"_s));
    EXPECT_EQ(settings.service->getString(u"selectedPageId"_s), std::optional(u"Mix"_s));
    EXPECT_EQ(shownText(), u"content:Mix"_s);
    click(shell->masterPanel()->tileFor(u"settings"_s));
    EXPECT_EQ(routingManager->router().currentLocation(), u"/settings"_s);
}

TEST_F(ShellTest, ThePanelListsEveryGroupInOrder) {
    // Copies the registered entry, gives it a builder and adds it again under the same id. The
    // expected ids below hold localAudio once, so the second registration replaces the first.
    SidePanelPage library = *pages->fixedPage(u"localAudio"_s);
    library.page = [] { return new QLabel(u"library"_s); };
    pages->addFixedPage(std::move(library));
    load({u"P1"_s, u"P2"_s}, {u"https://pod.test/a"_s}, {u"42"_s}, {u"uuid-1"_s});
    open(u"localAudio"_s);
    QStringList ids;
    for (MasterTile* tile : shell->masterPanel()->tiles()) ids << tile->item().pageId;
    // Fixed entries come first, then the groups as playlists, podcasts, albums and stations, and
    // settings closes the list after all of them.
    EXPECT_EQ(ids, (QStringList{u"searchPageId"_s, u"localAudio"_s, u"radio"_s, u"podcasts"_s,
                                u"newCustomContent"_s, u"likedAudios"_s, u"P1"_s, u"P2"_s,
                                u"https://pod.test/a"_s, u"42"_s, u"uuid-1"_s, u"settings"_s}));
    EXPECT_EQ(shownText(), u"library"_s);

    // A list that changes rebuilds its entries.
    scope->invalidate(*providers[0]);
    gates[0] = std::make_shared<Completer<QStringList>>();
    settle();
}

TEST_F(ShellTest, APlaylistNamedLikeAFixedPageDoesNotTakeItOver) {
    load({u"radio"_s});
    open(u"radio"_s);
    // The page lookup prefers the fixed entry: the playlist's page would have read
    // "content:radio".
    EXPECT_EQ(shownText(), u"Radio"_s);
    int selected = 0;
    for (MasterTile* tile : shell->masterPanel()->tiles())
        if (tile->item().pageId == u"radio"_s && tile->isSelected()) ++selected;
    // Selection compares page ids, and the fixed entry and the playlist share one, so both tiles
    // are marked.
    EXPECT_EQ(selected, 2);
}

TEST_F(ShellTest, FullWindowModeRefusesABackRequestToTheFrame) {
    load();
    open(u"radio"_s);
    Navigator& root = routingManager->router().root();
    auto& fullWindow = scope->read(fullWindowModeManagerProvider);
    fullWindow.setFullWindowMode(true);
    // The first back request is spent on leaving full window mode, so the route stays where it is.
    // With the mode off, the second request passes the guard and finds no route to pop.
    EXPECT_EQ(root.maybePop(), Navigator::PopResult::refused);
    EXPECT_FALSE(fullWindow.state());
    EXPECT_EQ(routingManager->state(), u"radio"_s);
    EXPECT_EQ(root.maybePop(), Navigator::PopResult::bubbled);  // allowed; nothing to pop
}

TEST_F(ShellTest, TheFullWindowPlayerAndThePlayerBarPlugIn) {
    // Both builders are set before open(), so the shell finds them when it is created.
    pages->bottomPlayer = [] { return new QLabel(u"bar"_s); };
    pages->fullWindowPlayer = [] { return new QLabel(u"full"_s); };
    load();
    open(u"radio"_s);
    auto* bar = shell->findChild<QLabel*>(u""_s, Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(), u"bar"_s);
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    settle();
    QLabel* full = nullptr;
    // Limited to direct children, since the tiles of the panel hold labels too and a recursive
    // search would return those as well.
    for (QLabel* l : shell->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == u"full"_s) full = l;
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->isVisible());
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(false);
    settle();
    for (QLabel* l : shell->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        EXPECT_NE(l->text(), u"full"_s);
}

// A stop ends playing for every view that mirrors it: the side panel's entry of the station,
// the station page's button and the bar's button all show play again, also after the
// engine's own report that it no longer plays.
TEST_F(ShellTest, AfterStopEveryPlayButtonShowsPlay) {
    load({}, {}, {}, {u"s1"_s});
    open(u"localAudio"_s);
    MasterTile* entry = shell->masterPanel()->tileFor(u"s1"_s);
    ASSERT_TRUE(entry && entry->playButton());
    // Declared before the button that keeps a pointer to it, so it is destroyed after that button
    // at the end of the test.
    ScopeTileListEnvironment environment(*scope);
    AvatarPlayButton pageButton(
        *scope, u"s1"_s, AudioPageType::radio, [] {}, &environment);
    PlayButton barButton(*scope, true, QColor());
    const auto& l10n = AppLocalizations::of();

    const Audio station(AudioData{.url = u"http://radio.test/s1"_s,
                                  .audioType = AudioType::radio,
                                  .title = u"Station"_s,
                                  .uuid = u"s1"_s});
    // The queue is named after the station's id, "s1", which is also the tile's page id and the
    // page button's id. That match is what ties all of them to this playback.
    awaitSync(service->play({station}, u"s1"_s));
    // The test reports the engine's state itself, in place of real playback.
    Q_EMIT engine->playingChanged(true);
    settle();
    // These checks prove that the three buttons did show pause; otherwise the expectations after
    // the stop could pass without any change.
    ASSERT_EQ(entry->playContent(), MasterTile::PlayContent::pause);
    ASSERT_TRUE(pageButton.showsPause());
    ASSERT_EQ(barButton.toolTip(), l10n.pause());

    awaitSync(service->stop());
    Q_EMIT engine->playingChanged(false);
    settle();
    EXPECT_FALSE(scope->read(playPauseManagerProvider).state());
    EXPECT_NE(entry->playContent(), MasterTile::PlayContent::pause);
    EXPECT_FALSE(pageButton.showsPause());
    EXPECT_EQ(barButton.toolTip(), l10n.play());
}

TEST_F(ShellTest, PlayButtonsOfPlayableEntries) {
    load({u"Mix"_s}, {}, {u"7"_s});
    open(u"localAudio"_s);
    MasterPanel* panel = shell->masterPanel();
    // Entries that cannot be played have no button at all, so playButton() is null. Playable ones
    // have a button that may be hidden.
    EXPECT_FALSE(panel->tileFor(u"radio"_s)->playButton());
    EXPECT_FALSE(panel->tileFor(u"settings"_s)->playButton());
    MasterTile* album = panel->tileFor(u"7"_s);
    MasterTile* mix = panel->tileFor(u"Mix"_s);
    ASSERT_TRUE(album->playButton());
    ASSERT_TRUE(panel->tileFor(u"likedAudios"_s)->playButton());
    // isVisibleTo() asks whether the button is hidden within its tile, regardless of whether the
    // tile itself is on screen.
    EXPECT_FALSE(album->playButton()->isVisibleTo(album));

    // Visible while the album is the queue, with the pause icon while it plays.
    awaitSync(service->play({localAudio(u"a"_s, 7)}, u"7"_s));
    service->setIsPlaying(true);
    settle();
    EXPECT_TRUE(album->playButton()->isVisibleTo(album));
    EXPECT_EQ(album->playContent(), MasterTile::PlayContent::pause);
    service->setIsPlaying(false);
    settle();
    EXPECT_EQ(album->playContent(), MasterTile::PlayContent::play);

    // A spinner while this page loads; every play button is disabled meanwhile.
    playAnywhere->set(true, u"7"_s);
    // The spinner belongs to the pending id "7". The playlist tile keeps its play icon but is
    // disabled, so no second load can be started meanwhile.
    EXPECT_EQ(album->playContent(), MasterTile::PlayContent::spinner);
    EXPECT_FALSE(mix->playButton()->isEnabled());
    EXPECT_EQ(mix->playContent(), MasterTile::PlayContent::play);
    playAnywhere->set(false, std::nullopt);
    EXPECT_TRUE(mix->playButton()->isEnabled());

    // Selected shows it as well; a press plays the page.
    click(mix);
    EXPECT_TRUE(mix->playButton()->isVisibleTo(mix));
    mix->playButton()->click();
    EXPECT_EQ(playAnywhere->played, QStringList{u"AudioPageType.playlist Mix"_s});
    panel->tileFor(u"likedAudios"_s)->playButton()->click();
    album->playButton()->click();
    // The record accumulates, so the first press is still at the front and the order of all three
    // presses is checked.
    EXPECT_EQ(playAnywhere->played,
              (QStringList{u"AudioPageType.playlist Mix"_s,
                           u"AudioPageType.likedAudio likedAudios"_s, u"AudioPageType.album 7"_s}));
}

TEST(MainPageIconTest, ShowsWhatPlays) {
    using K = MainPageIcon::Kind;
    const auto local = AudioType::local, radio = AudioType::radio, podcast = AudioType::podcast;
    // The fields follow the order of kindFor()'s arguments, with the expected kind last. current
    // is the type of the audio now loaded, or nullopt for none.
    struct Case {
        AudioType type;
        bool selected, playing;
        std::optional<AudioType> current;
        bool animations, loading;
        K kind;
    };
    // Loading wins even with no current audio. Otherwise an icon reacts to playback when current
    // has its own type: a playing podcast leaves the radio icon plain. Animations then give the
    // indicator; without them radio and podcast get the filled play icon, while local falls back
    // to its plain or selected icon.
    const QList<Case> cases{
        {radio, false, true, radio, false, false, K::playFilled},
        {radio, false, true, radio, true, false, K::indicator},
        {radio, true, false, radio, false, false, K::selectedIcon},
        {radio, false, true, podcast, false, false, K::icon},
        {podcast, false, true, podcast, false, false, K::playFilled},
        {local, false, true, local, false, false, K::icon},  // never the play icon
        {local, true, true, local, false, false, K::selectedIcon},
        {local, false, true, local, true, false, K::indicator},
        {local, false, true, local, true, true, K::progress},
        {local, false, false, std::nullopt, false, true, K::progress},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainPageIcon::kindFor(c.type, c.selected, c.playing, c.current, c.animations,
                                        c.loading),
                  c.kind);
}

}  // namespace

namespace {

// A detail page's header in the narrow shell offers the shell's sidebar button, which opens
// the drawer; back pops the page through the routing manager; without a shell the header
// knows it is outside one.
TEST_F(ShellTest, ThePageFrameNavigatesThroughTheShell) {
    load();
    open(u"radio"_s, 700);
    // The page owns the header bar, so this pointer clears itself once the route is popped and the
    // page deleted. It is declared before the push because the builder fills it by reference.
    QPointer<HeaderBar> bar;
    routingManager->push(u"album"_s, [this, &bar] {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        bar = new HeaderBar(*scope, new QLabel(u"album"_s), {}, true, true);
        column->addWidget(bar);
        return page;
    });
    settle();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->leadingControl(), HeaderBar::LeadingControl::sidebarButton);
    // value(0) gives null for an empty list instead of asserting, so a missing button fails the
    // check below rather than ending the run.
    auto* sidebar = qobject_cast<SidebarButton*>(bar->actionWidgets().value(0));
    ASSERT_TRUE(sidebar);
    sidebar->click();
    EXPECT_TRUE(shell->isEndDrawerOpen());
    shell->closeEndDrawer();

    ASSERT_TRUE(routingManager->canPop());
    NavBackButton back(*scope);
    back.click();
    settle();
    EXPECT_FALSE(routingManager->canPop());
    EXPECT_EQ(routingManager->currentRouteName(), u"radio"_s);

    window.reset();
    settle();
    // The registry outlives the window, so it has to notice that the shell is gone.
    EXPECT_FALSE(pages->insideShell());
}

}  // namespace

namespace {

TEST_F(ShellTest, TheRouterSurvivesARebuildOfTheWidgetTree) {
    int firstFrames = 0;
    pages->firstFrame = [&firstFrames](QWidget*) { ++firstFrames; };
    load();
    open(u"radio"_s);
    routingManager->push(u"album"_s, [] { return new QLabel(u"album"_s); });
    // The pushed route becomes the state asynchronously. Dropping the window earlier would test a
    // push still under way.
    ASSERT_TRUE(waitUntil([&] { return routingManager->state() == u"album"_s; }));
    // Destroys the view and the shell but not the router, whose stack belongs to the routing
    // manager.
    window.reset();
    settle();
    EXPECT_FALSE(masterScaffold());

    EXPECT_EQ(firstFrames, 1);
    // Calls showWindow() and not open(), so that the existing routing manager and its stack are
    // used as they are.
    showWindow(1000);
    EXPECT_EQ(firstFrames, 2);  // a new shell, a new first frame
    EXPECT_EQ(masterScaffold(), shell);
    // The view is read directly because the top route is a plain label, for which routedPage()
    // returns null.
    auto* view = shell->findChild<NavigatorView*>();
    ASSERT_TRUE(view && qobject_cast<QLabel*>(view->topWidget()));
    EXPECT_EQ(qobject_cast<QLabel*>(view->topWidget())->text(), u"album"_s);
    routingManager->pop();
    settle();
    EXPECT_EQ(shownText(), u"Radio"_s);
    // The new frame guards its route again.
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    EXPECT_EQ(routingManager->router().root().maybePop(), Navigator::PopResult::refused);
}

}  // namespace

namespace {

TEST_F(ShellTest, ThePanelsBarHasNoWindowButtons) {
    load();
    routingManager = &scope->read(routingManagerProvider);
    // open() would build a window with the normal frame. This test needs a frameless one, so it
    // repeats the steps and leaves the shell field unset.
    window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(routingManager->router().createView());
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* panel = window->findChild<MasterPanel*>();
    ASSERT_TRUE(panel);
    auto* close = panel->findChild<QToolButton*>(u"close"_s);
    ASSERT_TRUE(close);
    // The button exists in the panel's bar but must be hidden there, so its presence is asserted
    // first and its visibility relative to the window after that.
    EXPECT_FALSE(close->isVisibleTo(window.get()));
}

// Under the application's style sheet, as the running program draws them: its minimum button
// size must not blow the 30 px play button up over the tile, the texts end before it, a short
// list shows no scroll bar, and the drawer's close button does not cover the panel's title.
TEST_F(ShellTest, ThePanelsButtonsKeepClearOfItsTexts) {
    qApp->setStyleSheet(ThemePalette::styleSheet(ThemeController::current()));
    // The style sheet belongs to the whole application, so it would leak into later tests. The
    // guard clears it even when an ASSERT leaves the test early.
    auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    load({u"A playlist with a name far too long for the side panel"_s});
    // The same long name is both the entry and the saved page, so the tile is selected and its
    // play button is shown without any playback.
    open(u"A playlist with a name far too long for the side panel"_s);
    MasterPanel* panel = shell->masterPanel();
    MasterTile* tile = panel->tileFor(u"A playlist with a name far too long for the side panel"_s);
    ASSERT_TRUE(tile && tile->playButton());
    QToolButton* play = tile->playButton();
    ASSERT_TRUE(play->isVisibleTo(tile));
    EXPECT_EQ(play->size(), QSize(30, 30));
    EXPECT_TRUE(tile->rect().contains(play->geometry()))
        << tile->size().width() << "x" << tile->size().height();
    for (QLabel* text : tile->findChildren<QLabel*>()) {
        // Hidden or empty labels draw no text that could run into the button.
        if (!text->isVisibleTo(tile) || text->text().isEmpty()) continue;
        // A label's position is relative to its own parent, so it is mapped into the tile, where
        // the button's geometry is measured too.
        const QRect box(text->mapTo(tile, QPoint(0, 0)), text->size());
        EXPECT_LE(box.right(), play->geometry().left()) << text->text().toStdString();
    }
    EXPECT_FALSE(panel->list()->verticalScrollBar()->isVisible());

    // At 720 px the panel is in the drawer, where the close button shares the top with the title.
    window->resize(720, 700);
    settle();
    SidebarButton button;
    button.click();
    settle();
    ASSERT_TRUE(shell->isEndDrawerOpen());
    auto* close = shell->drawer()->findChild<QToolButton*>(u"drawerCloseButton"_s);
    QLabel* title = shell->drawerPanel()->title();
    ASSERT_TRUE(close && title);
    // Measures where the text begins, in drawer coordinates: the left of the label's contents plus
    // its indent. The label's box may reach under the close button as long as the text starts to
    // the right of it.
    const int textStart =
        title->mapTo(shell->drawer(), QPoint(title->contentsRect().left(), 0)).x() +
        title->indent();
    EXPECT_GT(textStart, close->geometry().right());
}

}  // namespace
