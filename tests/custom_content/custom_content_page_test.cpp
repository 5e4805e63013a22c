/*
 * Runs the custom content page and its playlist, podcast and station sections as real widgets,
 * with fakes only at the edges such as the file chooser, the search port and the station lookup.
 * Services go into the process-wide registry, the scope builds managers from them, and widgets are
 * parented to one window. A typical test prepares the library, builds a section, waits until its
 * form appears, acts through clicks or the drafts manager, and then checks both the widgets and
 * the database. Because much of the work is asynchronous, results are awaited with waitUntil
 * before they are checked. Teardown runs from the widgets back to the registry.
 */
#include "custom_content/view/custom_content_page.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/persistence/database.h"
#include "common/persistence/database_config.h"
#include "common/view/build_context_x.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/dialogs/toast.h"
#include "common/view/theme/theme_data.h"
#include "custom_content/manager/external_playlist_drafts_manager.h"
#include "custom_content/service/custom_content_service.h"
#include "custom_content/view/create_playlist_dialog.h"
#include "custom_content/view/custom_content_warning.h"
#include "custom_content/view/custom_playlists_section.h"
#include "custom_content/view/custom_podcast_section.h"
#include "custom_content/view/custom_station_section.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/async.h"
#include "platform/completer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcast_page/recording_search_port.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/fake_external_path_service.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

Audio pageLocal(const QString& path) {
    return Audio(AudioData{.path = path, .audioType = AudioType::local, .title = path});
}

Audio pageStream(const QString& url) {
    return Audio(AudioData{.url = url, .audioType = AudioType::radio, .title = url});
}

class CustomContentPageTest : public ::testing::Test {
protected:
    // Pins the language to English, as some expectations below are literal English texts such as
    // "1 entry not found".
    LocalizationScope l10n{QStringList{u"en"_s}};
    // Stands before the database so that it outlives it: members are destroyed in reverse order.
    QTemporaryDir tmp;
    std::shared_ptr<Database> db;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<LibraryCollectionsDao> collections;
    std::unique_ptr<StateScope> scope;
    std::unique_ptr<QWidget> window;
    // This list and the two counters below record what the section's navigation callbacks were
    // asked to do; no real page is opened by them.
    QStringList opened;
    int settingsOpened = 0;
    int searches = 0;

    void SetUp() override {
        DatabaseConfig config;
        config.supportDir = tmp.path();
        db = std::make_shared<Database>(config);
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        collections = std::make_shared<LibraryCollectionsDao>(db);
        // The scope below is built without a registry of its own, so the services are placed in
        // the shared instance, before any manager is created.
        auto& r = ServiceRegistry::instance();
        r.registerInstance(settings);
        r.registerInstance(collections);
        r.registerInstance(std::make_shared<LibraryQueryDao>(db));
        r.registerInstance(std::make_shared<LocalCoverService>(
            std::make_shared<LibraryCoverDao>(db), tmp.filePath(u"images"_s)));
        r.registerInstance(
            std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db), settings));
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        window = std::make_unique<QWidget>();
        window->resize(800, 700);
    }
    // The order matters: widgets hold references to the scope, and the scope's managers use the
    // registered services. So the window goes first, then the root pointer that a test may have
    // set, then the scope, and the registry last. Emptying it also keeps one test's services out
    // of the next.
    void TearDown() override {
        window.reset();
        StateScope::setRoot(nullptr);
        scope.reset();
        ServiceRegistry::instance().reset();
    }

    // Puts one local title into the library. Without any title the section shows its empty-library
    // view in place of the form, so tests that need the form call this before section(). Only the
    // record is stored; no file exists at that path.
    void withTitle() {
        awaitSync(LibraryImportDao(db).persistAudios({pageLocal(u"/music/a.mp3"_s)}));
    }
    // The window owns the returned section, so callers must not delete it. Tests that need a file
    // chooser register it before calling this. Showing the window matters because isVisible() is
    // false for a child of a hidden window.
    CustomPlaylistsSection* section() {
        CustomPlaylistsSection::Navigation nav;
        nav.openPlaylist = [this](const QString& name) { opened.append(name); };
        nav.openLibrarySettings = [this] { ++settingsOpened; };
        nav.searchStations = [this] { ++searches; };
        auto* s = new CustomPlaylistsSection(*scope, false, nav, window.get());
        window->show();
        return s;
    }
    // The section learns asynchronously whether the library has titles, so the form is not there
    // right after construction. A false result means that it did not appear within ten seconds.
    static bool formShown(CustomPlaylistsSection* s) {
        return waitUntil([s] { return s->nameField()->isVisible(); }, std::chrono::seconds(10));
    }
    // The service over a fake file chooser, in the registry the section's managers use.
    std::shared_ptr<FakeExternalPathService> chooser(const QStringList& files) {
        auto paths = std::make_shared<FakeExternalPathService>();
        paths->files = files;
        // Loading files uses the chooser, the collections and the title queries; the four
        // remaining collaborators are null because these tests take no path that needs them.
        ServiceRegistry::instance().registerInstance(std::make_shared<CustomContentService>(
            paths, collections, std::make_shared<LibraryQueryDao>(db), nullptr, nullptr, nullptr,
            nullptr));
        return paths;
    }
    // Returns the full path. The file is closed when the local QFile is destroyed, so the bytes
    // are on disk before a section reads them.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(tmp.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Writes a real MP3 whose title tag equals its name, and returns its path for use as a
    // playlist entry that can be found.
    QString fixture(const QString& name) {
        FixtureTags tags;
        tags.title = name;
        tags.artist = u"Tester"_s;
        return AudioFixtures::write(tmp.path(), name, FixtureFormat::mp3, tags, 1000);
    }
    // Reads the first label in the row, and gives an empty string rather than failing when the row
    // has none.
    static QString rowText(QWidget* row) {
        auto* label = row->findChild<QLabel*>();
        return label ? label->text() : QString();
    }
    // Gathers the texts of the labels in the window's toasts, so an empty list means that no toast
    // with a label is up yet. Tests poll it for that reason.
    QStringList toastTexts() {
        QStringList out;
        for (Toast* t : BuildContextX::toasts(window.get()))
            for (QLabel* l : t->findChildren<QLabel*>()) out << l->text();
        return out;
    }
};

// No title is stored here, which is what leads the section to the empty-library view.
TEST_F(CustomContentPageTest, AnEmptyLibraryOffersOnlyTheSettings) {
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(
        waitUntil([s] { return s->emptyLibrary()->isVisible(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(s->nameField()->isVisible());
    QTest::mouseClick(s->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(CustomContentPageTest, ANamedPlaylistIsMadeAndOpensAfterAPause) {
    withTitle();
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(formShown(s));
    EXPECT_FALSE(s->createButton()->isEnabled());
    // Blanks alone do not count as a name, so the button stays disabled. Return takes a separate
    // path from the button and is tried with the blanks as well; the exact list of playlists at
    // the end shows that it made nothing.
    QTest::keyClicks(s->nameField(), u"   "_s);
    EXPECT_FALSE(s->createButton()->isEnabled());
    QTest::keyClick(s->nameField(), Qt::Key_Return);
    s->nameField()->setText(u"Road trip"_s);
    EXPECT_TRUE(s->createButton()->isEnabled());
    QTest::keyClick(s->nameField(), Qt::Key_Return);
    // Opening comes some time after the playlist is stored, so the callback is awaited rather than
    // checked at once.
    ASSERT_TRUE(waitUntil([this] { return !opened.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(opened, QStringList{u"Road trip"_s});
    EXPECT_EQ(awaitSync(collections->findAllPlaylistIDs()), QStringList{u"Road trip"_s});
}

TEST_F(CustomContentPageTest, DraftsShowOnlyImportableRowsAndImportUnderAFreeName) {
    withTitle();
    // Occupies the draft's name, so that the import has to fall back to "Mix.m3u (2)".
    PlaylistChange taken;
    taken.id = u"Mix.m3u"_s;
    taken.action = PlaylistAction::create;
    awaitSync(collections->applyPlaylistChange(taken));
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(formShown(s));
    EXPECT_FALSE(s->importButton()->isEnabled());
    // Taken from the same scope as the section, so changes made here are the ones that the section
    // displays.
    auto& drafts = scope->read(externalPlaylistDraftsManagerProvider);
    drafts.merge(
        {{u"Streams.pls"_s, {pageStream(u"http://s.test/x"_s)}},
         {u"Mix.m3u"_s, {pageLocal(u"/music/a.mp3"_s), pageStream(u"http://s.test/y"_s)}}});
    // The same file loaded again stays one draft.
    drafts.merge(
        {{u"Mix.m3u"_s, {pageLocal(u"/music/a.mp3"_s), pageStream(u"http://s.test/y"_s)}}});
    // The rows are rebuilt from the event loop, not inside merge, so pending events must run
    // before they are counted.
    QCoreApplication::processEvents();
    // Two drafts are held but one row is shown: Streams.pls has no local title and gets none. The
    // warning still appears because streams are present.
    ASSERT_EQ(s->draftRows().size(), 1);
    EXPECT_EQ(s->draftRows().first()->objectName(), u"Mix.m3u"_s);
    EXPECT_TRUE(s->warning()->isVisible());
    EXPECT_TRUE(s->importButton()->isEnabled());

    QTest::mouseClick(s->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !opened.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(opened, QStringList{u"Mix.m3u (2)"_s});
    // The original playlist is still there and the import added a second one instead of writing
    // into it.
    EXPECT_EQ(awaitSync(collections->findAllPlaylistIDs()),
              (QStringList{u"Mix.m3u"_s, u"Mix.m3u (2)"_s}));
    // A finished import clears the drafts, including the hidden streams-only one, and the warning
    // disappears with them.
    EXPECT_TRUE(s->draftRows().isEmpty());
    EXPECT_FALSE(s->warning()->isVisible());
}

TEST_F(CustomContentPageTest, RemovingTheLastImportableDraftDisablesAdd) {
    withTitle();
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(formShown(s));
    auto& drafts = scope->read(externalPlaylistDraftsManagerProvider);
    drafts.merge({{u"A.m3u"_s, {pageLocal(u"/music/a.mp3"_s)}},
                  {u"S.pls"_s, {pageStream(u"http://s.test/x"_s)}}});
    QCoreApplication::processEvents();
    ASSERT_EQ(s->draftRows().size(), 1);
    // Presses the row's button, which removes that draft from the manager; the row then vanishes
    // on the next pass of the event loop.
    s->draftRows().first()->findChild<QPushButton*>()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(s->draftRows().isEmpty());
    // S.pls is still a draft, but it holds a stream alone. That leaves nothing to import, so the
    // button is disabled, while the warning about streams stays.
    EXPECT_FALSE(s->importButton()->isEnabled());
    EXPECT_TRUE(s->warning()->isVisible());
}

TEST_F(CustomContentPageTest, StationLookupsToastWhatWentWrong) {
    // The answer is a function rather than a value so that a case can throw from inside the lookup
    // coroutine, as a failing directory would.
    struct Case {
        const char* name;
        std::function<std::optional<Audio>()> answer;
        QString toast;
    };
    // A station without a uuid is treated like no station at all, although the lookup returned
    // one. A thrown error is shown with its own text instead.
    const QList<Case> cases{
        {"unknown", [] { return std::nullopt; }, AppLocalizations::of().noStationFound()},
        {"no uuid", [] { return std::optional<Audio>(pageStream(u"http://r.test/a"_s)); },
         AppLocalizations::of().noStationFound()},
        {"server error",
         []() -> std::optional<Audio> { throw std::runtime_error("Directory answered 503"); },
         u"Directory answered 503"_s},
    };
    for (const Case& c : cases) {
        // The window is shared by the rounds. A toast left from the previous case would satisfy
        // the wait below before the new lookup had answered.
        BuildContextX::clearToasts(window.get());
        auto answer = c.answer;
        auto* station = new CustomStationSection(
            *scope, [answer](QString) -> QCoro::Task<std::optional<Audio>> { co_return answer(); },
            window.get());
        window->show();
        // From the second round on the window is already visible, and Qt does not show a child
        // that is added to a visible parent by itself.
        station->show();
        station->field()->setText(u"http://r.test/a"_s);
        ASSERT_TRUE(station->searchButton()->isEnabled()) << c.name;
        QTest::mouseClick(station->searchButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return !toastTexts().isEmpty(); }, std::chrono::seconds(5)))
            << c.name;
        EXPECT_TRUE(toastTexts().contains(c.toast)) << c.name;
        // Removed only after its toast has come, when the lookup has delivered its answer; the
        // next round then starts without an old section in the window.
        delete station;
    }
}

TEST_F(CustomContentPageTest, PodcastLookupAgainstAServer) {
    // Three feeds for three outcomes: one with an episode, one well formed but without items, and
    // one that answers with status 500.
    LoopbackHttpServer feeds;
    feeds.on("GET", u"/show"_s, LoopbackResponse::xml(R"(<?xml version="1.0"?>
<rss version="2.0"><channel><title>Show</title>
<item><title>E1</title><enclosure url="https://media.test/e1.mp3" type="audio/mpeg" length="1"/></item>
</channel></rss>)"));
    feeds.on("GET", u"/empty"_s, LoopbackResponse::xml(R"(<?xml version="1.0"?>
<rss version="2.0"><channel><title>Empty</title></channel></rss>)"));
    feeds.on("GET", u"/broken"_s, LoopbackResponse::withStatus(500));
    auto podcasts = std::make_shared<PodcastService>(std::make_shared<PodcastDao>(db), settings,
                                                     std::make_shared<QNetworkAccessManager>());
    QStringList pages;
    // The first callback does the lookup through the real service and the second records the feed
    // that would be opened, so pages stays empty until a lookup succeeds.
    auto* podcast = new CustomPodcastSection(
        [podcasts](QString url) { return podcasts->findEpisodes(url, false); },
        [&pages](const QString& url) { pages.append(url); }, window.get());
    window->show();

    // These fail the address check for the scheme, the missing host and the missing scheme. The
    // button is disabled, so no request can start from them.
    for (const QString& bad : {u"httpx://feeds.test/a"_s, u"http://"_s, u"feeds.test/rss"_s}) {
        podcast->field()->setText(bad);
        EXPECT_FALSE(podcast->searchButton()->isEnabled()) << bad.toStdString();
    }
    podcast->field()->setText(feeds.url(u"/empty"_s).toString());
    QTest::mouseClick(podcast->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !toastTexts().isEmpty(); }, std::chrono::seconds(10)));
    // A feed that parses but holds no episodes counts as not found, and no page is opened for it.
    EXPECT_EQ(toastTexts().first(), AppLocalizations::of().noPodcastFound());
    EXPECT_TRUE(pages.isEmpty());

    BuildContextX::clearToasts(window.get());
    podcast->field()->setText(feeds.url(u"/broken"_s).toString());
    QTest::mouseClick(podcast->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !toastTexts().isEmpty(); }, std::chrono::seconds(10)));
    // A server error must be distinguishable from an empty feed, so the test requires a different
    // text without fixing its wording.
    EXPECT_NE(toastTexts().first(), AppLocalizations::of().noPodcastFound());
    EXPECT_TRUE(pages.isEmpty());

    const QString show = feeds.url(u"/show"_s).toString();
    podcast->field()->setText(show);
    QTest::mouseClick(podcast->searchButton(), Qt::LeftButton);
    // Success shows itself through the page callback, which receives the address exactly as it was
    // entered.
    ASSERT_TRUE(waitUntil([&pages] { return !pages.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(pages, QStringList{show});
}

TEST_F(CustomContentPageTest, LoadingFilesWaitsInADialogThatClosesWhenTheyAreRead) {
    withTitle();
    const QString title =
        AudioFixtures::write(tmp.path(), u"tide"_s, FixtureFormat::mp3, FixtureTags{}, 1000);
    // Writes a playlist with a single entry that points to the generated MP3, so that each file
    // loaded yields one importable draft.
    auto writeM3u = [&](const QString& name) {
        QFile file(tmp.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n#EXTINF:1,Tide\n" + title.toUtf8() + "\n");
        return file.fileName();
    };
    auto paths = std::make_shared<FakeExternalPathService>();
    paths->files = {writeM3u(u"Evening.m3u"_s)};
    // The fake chooser waits for this future before it answers, which holds the dialog in its
    // loading state for as long as the checks need.
    Completer<void> gate;
    paths->holdUntil = gate.future();
    ServiceRegistry::instance().registerInstance(std::make_shared<CustomContentService>(
        paths, collections, std::make_shared<LibraryQueryDao>(db), nullptr, nullptr, nullptr,
        nullptr));
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(formShown(s));

    QTest::mouseClick(s->loadButton(), Qt::LeftButton);
    // No waiting here: the dialog is already present when the click returns, before the chooser
    // has answered.
    auto* view = window->findChild<ConfirmationDialogView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->heading(), AppLocalizations::of().importingPlaylistsPleaseWait());
    // While files are loading there is nothing to confirm, so the button does not exist at all.
    EXPECT_EQ(view->confirmButton(), nullptr);
    // Gives the loading a chance to run ahead. That there are still no rows shows that it really
    // waits for the gate.
    settle();
    EXPECT_TRUE(s->draftRows().isEmpty());
    gate.complete();
    ASSERT_TRUE(
        waitUntil([this] { return window->findChild<ConfirmationDialogView*>() == nullptr; },
                  std::chrono::seconds(5)));
    ASSERT_EQ(s->draftRows().size(), 1);
    // The draft is named after the file without its .m3u ending.
    EXPECT_EQ(s->draftRows().first()->objectName(), u"Evening"_s);

    // A click beside the dialog closes it; the files still load.
    Completer<void> late;
    // A completed future would not hold anything back, so each round needs a completer of its own.
    paths->holdUntil = late.future();
    paths->files = {writeM3u(u"Morning.m3u"_s)};
    QTest::mouseClick(s->loadButton(), Qt::LeftButton);
    auto* overlay = window->findChild<ModalOverlay*>();
    ASSERT_NE(overlay, nullptr);
    overlay->tapBarrier();
    ASSERT_TRUE(
        waitUntil([this] { return window->findChild<ConfirmationDialogView*>() == nullptr; },
                  std::chrono::seconds(5)));
    late.complete();
    // The load was not cancelled with its dialog: once the chooser answers, Morning joins Evening
    // and makes two rows.
    ASSERT_TRUE(waitUntil([s] { return s->draftRows().size() == 2; }, std::chrono::seconds(5)));

    // A chooser that fails leaves its text in the dialog until OK.
    Completer<void> second;
    // The failure is held back too, so that the dialog can be found before it changes from loading
    // to failed.
    paths->holdUntil = second.future();
    paths->failWith = u"The portal refused the file dialog"_s;
    QTest::mouseClick(s->loadButton(), Qt::LeftButton);
    view = window->findChild<ConfirmationDialogView*>();
    ASSERT_NE(view, nullptr);
    second.complete();
    ASSERT_TRUE(waitUntil([view] { return view->isFailed(); }, std::chrono::seconds(5)));
    // The chooser's own words must be part of the text shown, whatever else surrounds them.
    EXPECT_TRUE(view->errorText().contains(*paths->failWith)) << view->errorText().toStdString();
    view->pressOk();
    ASSERT_TRUE(
        waitUntil([this] { return window->findChild<ConfirmationDialogView*>() == nullptr; },
                  std::chrono::seconds(5)));
    // The failed load neither added a draft nor removed the two loaded earlier.
    EXPECT_EQ(s->draftRows().size(), 2);
}

TEST_F(CustomContentPageTest, BothWarningsSearchStationsOnTheSearchPage) {
    auto search = std::make_shared<RecordingSearchPort>();
    // Registered under the interface type, because a lookup for SearchPort would not find it under
    // the type of the fake.
    ServiceRegistry::instance().registerInstance<SearchPort>(search);
    auto store = std::make_shared<FakePageIdStore>(u"radio"_s);
    // The override has to be in place before the first read, which creates the manager over the
    // fake store.
    scope->overrideWith(routingManagerProvider,
                        [store] { return std::make_unique<RoutingManager>(store, &labelRouter); });
    RoutingManager& routing = scope->read(routingManagerProvider);
    routing.router();
    StateScope::setRoot(scope.get());
    auto* station = new CustomStationSection(
        *scope, [](QString) -> QCoro::Task<std::optional<Audio>> { co_return std::nullopt; },
        window.get());
    auto* playlists = new CustomPlaylistsSection(*scope, false, window.get());
    window->show();
    EXPECT_EQ(station->warning()->text()->text(), AppLocalizations::of().customStationWarning());
    for (CustomContentWarning* warning : {station->warning(), playlists->warning()}) {
        // Each warning starts from a cleared record and from the radio page. Otherwise the second
        // one could pass on what the first had left behind.
        search->calls.clear();
        routing.push(PageIds::radio);
        warning->searchButton()->click();
        // The recorded call carries the audio type as a number, so the search must have been set
        // to radio and made exactly once.
        EXPECT_EQ(search->calls, QStringList{u"audioType:%1"_s.arg(int(AudioType::radio))});
        EXPECT_EQ(routing.currentRouteName(), PageIds::search);
    }
    // The button is filled with the warning colour.
    const QImage face = station->warning()->searchButton()->grab().toImage();
    EXPECT_EQ(face.pixelColor(3, face.height() / 2).rgb() & 0xFFFFFF,
              ThemeData::warningColor & 0xFFFFFF);
}

TEST_F(CustomContentPageTest, OneSectionOpenAtATime) {
    auto* page = new CustomContentPage(*scope, window.get());
    window->show();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(page->isOpen(i));
    page->header(0)->click();
    EXPECT_TRUE(page->isOpen(0));
    // Opening the third section closes the first, and the first header's checked state must
    // follow, or it would look open while its content is hidden.
    page->header(2)->click();
    EXPECT_FALSE(page->isOpen(0));
    EXPECT_TRUE(page->isOpen(2));
    EXPECT_FALSE(page->header(0)->isChecked());
    // A click on the open section closes it again, so having none open is a valid state.
    page->header(2)->click();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(page->isOpen(i));
}

// A path of a megabyte in a playlist, and more failing files than are named: the list under
// "failed to import" names the first few, each elided, and counts the rest.
TEST_F(CustomContentPageTest, FailuresNameTheFirstFewEachElided) {
    withTitle();
    // The path has 1,048,576 letters, far more than a label should ever lay out. The entry names
    // no existing file and therefore becomes a failure.
    QStringList files{writeFile(u"long.m3u"_s,
                                "#EXTM3U\n#EXTINF:1,Far\n/" + QByteArray(1 << 20, 'a') + ".mp3\n")};
    // Seven text files are no playlists and fail too, which makes eight failures in all.
    for (int i = 0; i < 7; ++i) files.append(writeFile(u"notes%1.txt"_s.arg(i), "x"));
    chooser(files);
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(formShown(s));
    s->loadFiles();
    ASSERT_TRUE(waitUntil([s] { return s->failures()->isVisible(); }, std::chrono::seconds(10)));
    const QStringList lines = s->failures()->text().split(u'\n');
    // One heading, the named failures and one closing line. Of eight failures three are merely
    // counted, so five are named and the text has 1 + 5 + 1 = 7 lines.
    ASSERT_EQ(lines.size(), 1 + CustomPlaylistsSection::shownFailures + 1);
    EXPECT_EQ(lines.first(), AppLocalizations::of().failedToImport());
    EXPECT_TRUE(lines[1].startsWith(u"long.m3u: 1 entry not found: /aaa"_s));
    // The limit covers the whole line, including the file name and the message, not just the path.
    EXPECT_LE(lines[1].size(), StringExtension::maxLabelChars);
    EXPECT_EQ(lines.last(), AppLocalizations::of().andCountMore(3));
}

// The library's dialog closes itself when Add is pressed, before the import ends: the new
// playlist still reaches the side panel's list and is stored with its titles.
TEST_F(CustomContentPageTest, ImportFromTheLibraryDialogShowsTheNewPlaylist) {
    withTitle();
    QByteArray m3u = "#EXTM3U\n";
    for (const QString& name : {u"One"_s, u"Two"_s, u"Three"_s})
        m3u += "#EXTINF:1," + name.toUtf8() + "\n" + fixture(name).toUtf8() + "\n";
    // A fourth entry whose file does not exist: the draft must count three titles and report this
    // one as a failure without losing the rest.
    m3u += "#EXTINF:1,Gone\n/nowhere/gone.mp3\n";
    chooser({writeFile(u"Evening.m3u"_s, m3u)});
    // Stands in for the side panel: the list is watched before the import and throughout it, so
    // the new name has to arrive as an update.
    auto ids = scope->watch(playlistIDsManagerProvider, [] {});
    window->show();
    CreatePlaylistDialog* dialog = CreatePlaylistDialog::open(*scope, window.get());
    // Becomes null when the dialog is deleted, which is how the test notices the closing without
    // touching a dead object.
    QPointer<CreatePlaylistDialog> open(dialog);
    CustomPlaylistsSection* s = dialog->section();
    ASSERT_TRUE(formShown(s));
    s->loadFiles();
    ASSERT_TRUE(waitUntil([s] { return s->draftRows().size() == 1; }, std::chrono::seconds(10)));
    EXPECT_TRUE(rowText(s->draftRows().first()).contains(AppLocalizations::of().titleCount(3)));
    EXPECT_TRUE(s->failures()->text().contains(u"1 entry not found"_s));

    QTest::mouseClick(s->importButton(), Qt::LeftButton);
    // The section belongs to the dialog and is gone after this wait, so the pointer s must not be
    // used below. From here on the scope and the database are asked.
    ASSERT_TRUE(waitUntil([&] { return open.isNull(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(waitUntil(
        [&] {
            // The pointer is null while the list has no value yet, for example during a reload;
            // that counts as "not yet" and the polling goes on.
            const QStringList* names = ids.state().valueOrNull();
            return names && names->contains(u"Evening"_s);
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(
        awaitSync(collections->findPlaylistById(u"Evening"_s)).value_or(QList<Audio>()).size(), 3);
}

// A playlist keeps titles on this computer: a draft counts those and names the streams left
// out, in an M3U beside files and in a PLS, and the warning shows.
TEST_F(CustomContentPageTest, StreamsInAMixedPlaylistAreNamedAsLeftOut) {
    withTitle();
    const QString a = fixture(u"Alpha"_s), b = fixture(u"Beta"_s);
    // Two files with a stream between them: the stream must be left out without ending the
    // reading, so Beta after it still counts.
    const QString mixed =
        writeFile(u"mixed.m3u8"_s, "#EXTM3U\n#EXTINF:1,Alpha\n" + a.toUtf8() +
                                       "\n#EXTINF:-1,Live\nhttp://s.test/live\n#EXTINF:1,Beta\n" +
                                       b.toUtf8() + "\n");
    // Here the file comes last, after two streams, so one title remains and two streams are named.
    const QString pls = writeFile(u"radio.pls"_s,
                                  "[playlist]\nNumberOfEntries=3\n"
                                  "File1=http://s.test/x\nFile2=http://s.test/y\n"
                                  "File3=" +
                                      a.toUtf8() + "\n");
    chooser({mixed, pls});
    CustomPlaylistsSection* s = section();
    ASSERT_TRUE(formShown(s));
    s->loadFiles();
    ASSERT_TRUE(waitUntil([s] { return s->draftRows().size() == 2; }, std::chrono::seconds(10)));
    const auto& l10n = AppLocalizations::of();
    // A row has three lines: the draft's name without its ending, the titles that will be kept,
    // and the streams that will not.
    EXPECT_EQ(rowText(s->draftRows()[0]),
              u"mixed\n"_s + l10n.titleCount(2) + u"\n"_s + l10n.streamsLeftOut(1));
    EXPECT_EQ(rowText(s->draftRows()[1]),
              u"radio\n"_s + l10n.titleCount(1) + u"\n"_s + l10n.streamsLeftOut(2));
    EXPECT_TRUE(s->warning()->isVisible());

    QTest::mouseClick(s->importButton(), Qt::LeftButton);
    // Two playlists are imported but one is opened, the first in draft order.
    ASSERT_TRUE(waitUntil([this] { return opened.size() == 1; }, std::chrono::seconds(10)));
    // The stored playlist matches the number its row promised: two titles, without the stream.
    EXPECT_EQ(awaitSync(collections->findPlaylistById(u"mixed"_s)).value_or(QList<Audio>()).size(),
              2);
}

}  // namespace
