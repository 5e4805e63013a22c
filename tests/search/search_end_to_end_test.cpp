/*
 * Drives typed searches through the real search manager, library queries and podcast service, with
 * a loopback server as the podcast directory and recorders where playing and page opening would
 * happen. SetUp fills the global registry, makes the scope the root and overrides routing; a test
 * then prepares rows or replies and calls openPage(). type() feeds the field and moves the manual
 * clock on, and waitIdle() waits for the manager to finish. Results are read from the manager's
 * state and the page's lists, while taps end up in `played`, `plays` and `opened`.
 */
#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/persistence/database.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/search_input.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/localization_scope.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "search/manager/search_manager.h"
#include "search/view/podcast_search_result_model.h"
#include "search/view/search_page.h"
#include "search/view/search_page_input.h"
#include "search/view/search_page_slots.h"
#include "search/view/sliver_local_search_result.h"
#include "search/view/sliver_podcast_search_results.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/loopback_http_server.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Plays nothing; records what a tap would play.
class E2eTileEnvironment : public TileListEnvironment {
public:
    QStringList played;
    std::optional<Audio> currentAudio() const override { return std::nullopt; }
    bool isPlaying() const override { return false; }
    QString queueName() const override { return {}; }
    QSet<QString> likedPaths() const override { return {}; }
    void play(QList<Audio> audios, QString listName, int index) override {
        // Adds one entry per call, not per title: the list's name, a colon and the path at
        // `index`. at() requires the index to lie inside the queue.
        played << listName + u':' + audios.at(index).path().value_or(QString());
    }
    void pause() override {}
    void resume() override {}
    void addLikedAudios(QList<Audio>) override {}
    void removeLikedAudios(QList<Audio>) override {}
    void showAddedToLikedSongs(QWidget*) override {}
};

class E2ePlayAnywhere : public PlayAnywherePort {
public:
    QStringList plays;
    void play(AudioPageType type, const QString& pageId) override {
        // An entry reads like "AudioPageType.podcast:" followed by the page id.
        plays << toDebugText(type) + u':' + pageId;
    }
};

Audio e2eTitle(const QString& path, const QString& title, const QString& artist) {
    AudioData d;
    d.path = path;
    d.title = title;
    d.artist = artist;
    d.albumArtist = artist;
    // The album is derived from the artist, so a word in the artist's name matches the album as
    // well.
    d.album = artist + u" Album"_s;
    d.durationMs = 1000.0;
    return Audio(std::move(d));
}

// The real library queries on a database in a temporary folder and the real podcast service
// on a loopback directory, the search page over them.
class SearchEndToEnd : public ::testing::Test {
protected:
    ManualClock clock;
    // Declared after the clock because it refers to it: members are built in this order and
    // destroyed in reverse, so the clock outlives its registration.
    Registered<Clock> clockRegistration{clock};
    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::shared_ptr<SettingsService> settings;
    LoopbackHttpServer directory;
    std::unique_ptr<StateScope> scope;
    std::shared_ptr<FakePageIdStore> store = std::make_shared<FakePageIdStore>(u"radio"_s);
    std::shared_ptr<E2eTileEnvironment> environment = std::make_shared<E2eTileEnvironment>();
    std::shared_ptr<E2ePlayAnywhere> plays = std::make_shared<E2ePlayAnywhere>();
    // One "feed|genre" entry for each podcast page that is built, with "none" for a missing genre.
    QStringList opened;
    std::unique_ptr<SearchPage> page;

    void SetUp() override {
        DatabaseConfig config;
        config.supportDir = dir.path();
        db = std::make_shared<Database>(config);
        auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(prefs, std::make_shared<InMemorySecureStore>()));
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(settings);
        // Registered as a factory, so the query object is made on request, over the same database
        // that the tests fill.
        registry.registerFactory<LibraryQueryDao>(
            [this] { return std::make_shared<LibraryQueryDao>(db); });
        PodcastServiceOptions options;
        // Points the service's directory at the loopback server; the paths served in the tests
        // therefore begin with /itunes.
        options.endpoints.iTunes = directory.url(u"/itunes"_s);
        registry.registerInstance(
            std::make_shared<PodcastService>(std::make_shared<PodcastDao>(db), settings,
                                             std::make_shared<QNetworkAccessManager>(), options));
        registry.registerInstance<TileListEnvironment>(environment);
        registry.registerInstance<PlayAnywherePort>(plays);
        auto slots = std::make_shared<SearchPageSlots>();
        // Stands in for the podcast page: it notes the arguments and returns a bare label without
        // a parent, which belongs to whoever called it.
        slots->podcastPage = [this](const QString& feed,
                                    const std::optional<QString>& genre) -> QWidget* {
            opened << feed + u'|' + genre.value_or(u"none"_s);
            return new QLabel(feed);
        };
        registry.registerInstance(slots);
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
        // Set before the first read of the provider below, so that the manager is created with the
        // fake store and the label pages.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(store, &labelRouter);
        });
        scope->read(routingManagerProvider).router();
    }

    void TearDown() override {
        // The page refers to the scope and goes before it, and the root pointer is cleared before
        // the scope it points to is freed. The registry is emptied last, after settle() has let
        // remaining work run.
        page.reset();
        StateScope::setRoot(nullptr);
        scope.reset();
        settle();
        ServiceRegistry::instance().reset();
    }

    SearchManager& manager() { return scope->read(searchManagerProvider); }

    void openPage() {
        page = std::make_unique<SearchPage>(*scope);
        page->resize(1000, 700);
        page->show();
        QCoreApplication::processEvents();
    }

    // Types into the page's field and lets the debounce run out.
    void type(const QString& text) {
        SearchInput* field = page->input()->textField();
        ASSERT_TRUE(field);
        // As typed: the edit signal, with any characters a key click cannot give.
        field->setText(text);
        // setText() does not emit textEdited, which Qt sends only for edits by the user, so the
        // signal is raised by hand.
        Q_EMIT field->textEdited(text);
        // Advances the manual clock, so the debounce costs no real waiting time.
        clock.advance(500ms);
    }

    bool waitIdle() {
        // The five seconds are real time, for the database and network work behind a search. It
        // returns false on a timeout, and callers assert on the result.
        return waitUntil([this] { return !manager().state().isLoading; }, 5s);
    }
};

TEST_F(SearchEndToEnd, LibrarySearchPlaysATitle) {
    awaitSync(LibraryImportDao(db).persistAudios({
        e2eTitle(u"/music/a.mp3"_s, u"Love Song"_s, u"Band"_s),
        e2eTitle(u"/music/b.mp3"_s, u"Lovely Day"_s, u"Other"_s),
        e2eTitle(u"/music/c.mp3"_s, u"Rain"_s, u"Lovers"_s),
    }));
    manager().setAudioType(AudioType::local);
    // Starts on artists on purpose, so that the change to titles checked below can only come from
    // the search itself.
    manager().setSearchType(SearchType::localArtist);
    openPage();
    type(u"love"_s);
    ASSERT_TRUE(waitIdle());
    const SearchState& s = manager().state();
    ASSERT_FALSE(s.error);
    ASSERT_TRUE(s.localSearchResult);
    // "love" is found in the titles "Love Song" and "Lovely Day". "Rain" matches only through its
    // artist "Lovers" and the album named after it, so it does not count among the titles.
    EXPECT_EQ(s.localSearchResult->titleIds.size(), 2);
    EXPECT_EQ(s.searchType, SearchType::localTitle);  // the first group with matches
    auto* list = qobject_cast<SliverLocalAudioTileList*>(page->localResults()->content());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->titleCount(), 2);
    list->tapRow(1);
    // The queue is read from the database first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !environment->played.isEmpty(); }, 5000));
    // A single entry means one play call for the tap, however many titles the queue held.
    ASSERT_EQ(environment->played.size(), 1);
    EXPECT_TRUE(environment->played.first().endsWith(u".mp3"_s));

    // Queries with quotes, wildcards, emoji or 10,000 characters end in results or the
    // empty text, never in an error.
    for (const QString& query :
         {u"\"'"_s, u"100%"_s, u"_"_s, u"a+b/c"_s, u"🎵"_s, QString(10000, u'x')}) {
        // Names the query in a failure message, cut to 20 characters so that the 10,000-character
        // one stays readable.
        SCOPED_TRACE(query.left(20).toStdString());
        type(query);
        ASSERT_TRUE(waitIdle());
        EXPECT_FALSE(manager().state().error);
    }
}

TEST_F(SearchEndToEnd, PodcastSearchOpensAndPlaysAPodcast) {
    const QString feed = directory.url(u"/feed.xml"_s).toString();
    // The feed's address replaces %1 in the first result. The second result has no feed at all,
    // yet it still counts as a row in the model below.
    directory.on(
        "GET", u"/itunes/search"_s,
        LoopbackResponse::json(
            (uR"({"resultCount":2,"results":[)"
             uR"({"feedUrl":"%1","collectionName":"Jazz Hour","primaryGenreName":"Music","genres":["Music"]},)"
             uR"({"collectionName":"No Feed"}]})"_s.arg(feed))
                .toUtf8()));
    // Answers the chart request with an empty list. The path has no country in it, which goes with
    // the country being cleared before the page opens.
    directory.on("GET", u"/itunes/rss/topaudiopodcasts/limit=32/explicit=true/json"_s,
                 LoopbackResponse::json(R"({"feed":{"entry":[]}})"));
    manager().setCountry(std::nullopt);
    openPage();
    // Lets the search that comes with opening the page end first, so that the next wait and the
    // rows checked after it belong to "jazz".
    ASSERT_TRUE(waitIdle());  // the list's first search
    type(u"jazz"_s);
    ASSERT_TRUE(waitIdle());
    ASSERT_FALSE(manager().state().error);
    auto* grid = page->podcastResults();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->resultModel()->rowCount(), 2);
    EXPECT_EQ(PodcastSearchResultModel::caption(grid->resultModel()->item(0)), u"Jazz Hour"_s);
    grid->pressPlay(0);
    // The play button hands over the feed address as the page id and opens nothing; the card press
    // below is what changes the route.
    EXPECT_EQ(plays->plays, QStringList{u"AudioPageType.podcast:"_s + feed});
    grid->pressCard(0);
    QCoreApplication::processEvents();
    auto& routing = scope->read(routingManagerProvider);
    EXPECT_EQ(routing.currentRouteName(), feed);
    // Routes are counted from zero, so depth() - 1 is the one on top.
    const Route* top = routing.router().shell().routeAt(routing.router().shell().depth() - 1);
    ASSERT_TRUE(top && top->build);
    // Building the route runs the podcastPage slot, which fills `opened`. The label it returns has
    // no parent, so the test deletes it.
    delete top->build();  // the page the shell would show
    // Exactly one entry shows that the page was built only by the call above, and that the
    // result's genre "Music" travelled along with the feed.
    EXPECT_EQ(opened, QStringList{feed + u"|Music"_s});
}

}  // namespace
