/*
 * Drives the settings page and its local audio section over a real scanned library, with a fake
 * folder dialog and fake bookmarks. A press on Select asks the dialog for a folder; an accepted
 * folder is stored, scanned by the local audio manager and, outside the test runner, bookmarked.
 * Tests first build a library with collections, then set the dialog's answer, press Select and
 * compare the database, the settings and the folder tile. The last test checks which sections
 * exist and how the page pads its list.
 */
#include "settings/view/settings_page.h"
#include "extensions/platform_x.h"
#include "external_path/service/secure_bookmark_service.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/view/local_audio_pages.h"
#include "local_audio/view/local_audio_section.h"
#include "local_audio_view/library_view_fixture.h"
#include "platform/plugins/bookmarks_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/settings_list_tile.h"
#include "settings/view/settings_sections.h"
#include "support/fake_external_path_service.h"
#include "support/wait.h"

#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Bookmarks that are the path, recording the setting the folder had when each was minted.
class PathRecordingBookmarks : public BookmarksPlugin {
public:
    std::shared_ptr<SettingsService> settings;
    QStringList directoryAtMint;
    QCoro::Task<MintedBookmark> mint(QString path) override {
        directoryAtMint << settings->getString(u"directory"_s).value_or(QString());
        MintedBookmark minted{path.toUtf8(), {}};
        co_return minted;
    }
    QCoro::Task<ResolvedBookmark> resolve(QString, QByteArray) override {
        // The unreachable co_return makes this a coroutine, so the exception travels in the task
        // and reaches whoever awaits it.
        throw BookmarkPluginException("not used");
        co_return ResolvedBookmark{};
    }
};

class SettingsPageTest : public LibraryViewTest {
protected:
    std::shared_ptr<FakeExternalPathService> dialog = std::make_shared<FakeExternalPathService>();
    std::shared_ptr<PathRecordingBookmarks> bookmarks = std::make_shared<PathRecordingBookmarks>();

    // The base goes first, since the lines after it use its settings. Only the local audio pages
    // are registered as sections, which is why the page has a single section in these tests.
    void SetUp() override {
        LibraryViewTest::SetUp();
        ServiceRegistry::instance().registerInstance<ExternalPathService>(dialog);
        bookmarks->settings = settings;
        ServiceRegistry::instance().registerInstance(
            std::make_shared<SecureBookmarkService>(settings, bookmarks));
        auto sections = std::make_shared<SettingsSections>();
        LocalAudioPages::registerWith(*sections);
        ServiceRegistry::instance().registerInstance(sections);
    }
    // PlatformPlugins is one instance for the whole process, so it is reset for the next test.
    void TearDown() override {
        LibraryViewTest::TearDown();
        PlatformPlugins::instance().reset();
    }

    // A library with a playlist, a liked title and a pinned album, loaded through the
    // library's manager as the application does.
    void collect() {
        writeLibrary();
        setMusicFolder();
        // No folder is passed, so the one stored a line earlier is scanned. The scan has to be
        // over before the queries below, because the playlist and the like are made from tracks it
        // found.
        loadThroughManager(std::nullopt);
        const QList<Audio> all = awaitSync(queries->findAllTracks());
        awaitSync(
            collections->applyPlaylistChange(PlaylistChange{.id = u"Mix"_s,
                                                            .audios = QList<Audio>{all.first()},
                                                            .action = PlaylistAction::create}));
        awaitSync(collections->addLikedAudios({all.last()}));
        awaitSync(collections->updateAlbumPinned(albumId(u"Wish"_s, u"Cure"_s), true));
    }

    void loadThroughManager(std::optional<QString> folder) {
        auto& manager = scope->read(localAudioManagerProvider);
        awaitSync(manager.initAudios(std::move(folder)));
    }

    // Presses "Select" and waits for the scan it starts, when it starts one.
    LocalAudioSection* pressSelect(bool expectScan) {
        auto* page = show(new SettingsPage(*scope));
        auto* section =
            qobject_cast<LocalAudioSection*>(page->section(SettingsPage::localAudioIndex));
        // ASSERT cannot be used in a function that returns a value, so the null case is reported
        // here and returned; callers assert on the result.
        EXPECT_NE(section, nullptr);
        if (!section) return nullptr;
        auto& manager = scope->read(localAudioManagerProvider);
        // The load id tells a finished new scan from the old state, which also counts as data. It
        // is taken before the click, and 0 stands for nothing loaded yet.
        const std::uint64_t before =
            manager.state().isData() ? manager.state().requireValue().loadId : 0;
        section->selectButton()->click();
        // The counter runs over the whole test, so a test that presses twice has to set it back to
        // 0 in between.
        EXPECT_TRUE(waitUntil([&] { return dialog->asked == 1; }));
        if (expectScan) {
            EXPECT_TRUE(waitUntil([&] {
                return manager.state().isData() && manager.state().requireValue().loadId != before;
            }));
        }
        settle();
        return section;
    }

    // Takes the zero-width spaces out of the tile's text, so that it can be compared with a plain
    // path.
    static QString shown(const SettingsListTile* tile) {
        return tile->description().remove(QChar(0x200B));
    }
};

TEST_F(SettingsPageTest, ChoosingTheSameFolderRescansItAndKeepsPlaylistsLikesAndPins) {
    collect();
    // Written after the library was loaded, so the fifth track can come only from a new scan: four
    // before, five after.
    write(u"Later"_s, u"Cure"_s, u"Wish"_s, u"Rock"_s, 2);
    dialog->folder = folder;

    LocalAudioSection* section = pressSelect(true);
    ASSERT_NE(section, nullptr);

    EXPECT_EQ(awaitSync(queries->findAllTracks()).size(), 5);
    EXPECT_EQ(awaitSync(collections->findAllPlaylistIDs()), QStringList{u"Mix"_s});
    EXPECT_EQ(awaitSync(collections->findPlaylistById(u"Mix"_s)).value_or(QList<Audio>{}).size(),
              1);
    EXPECT_EQ(awaitSync(collections->findLikedAudios()).size(), 1);
    EXPECT_EQ(awaitSync(collections->findPinnedAlbumIDs()),
              QList<qint64>{albumId(u"Wish"_s, u"Cure"_s)});
    EXPECT_EQ(shown(section->musicFolderTile()), folder);
}

TEST_F(SettingsPageTest, ChoosingAnotherFolderStoresItShowsItAndScansItKeepingThePlaylists) {
    collect();
    const QString other = tmp.path() + u"/other"_s;
    QDir().mkpath(other);
    FixtureTags tags;
    tags.title = u"Elsewhere"_s;
    tags.artist = u"Björk"_s;
    tags.album = u"Post"_s;
    AudioFixtures::write(other, u"Elsewhere"_s, FixtureFormat::flac, tags, 300);
    dialog->folder = other;

    LocalAudioSection* section = pressSelect(true);
    ASSERT_NE(section, nullptr);

    EXPECT_EQ(settings->getString(u"directory"_s), other);
    EXPECT_EQ(shown(section->musicFolderTile()), other);
    const QList<Audio> titles = awaitSync(queries->findAllTracks());
    // The tracks of the former folder are gone from the library, while the playlist made from one
    // of them must stay.
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first().title(), u"Elsewhere"_s);
    EXPECT_EQ(awaitSync(collections->findAllPlaylistIDs()), QStringList{u"Mix"_s});
}

TEST_F(SettingsPageTest, AChosenFolderIsBookmarkedOnceAcceptedAndNotUnderTheTestRunner) {
    collect();
#ifndef NDEBUG
    // Only a Debug build knows the test runner.
    const QString other = tmp.path() + u"/other"_s;
    QDir().mkpath(other);
    dialog->folder = other;
    pressSelect(true);
    EXPECT_TRUE(bookmarks->directoryAtMint.isEmpty());
#endif

    // Unsets the variable that marks a test run and sets it again when the test ends, also when an
    // assertion leaves early.
    struct TestRunnerOff {
        TestRunnerOff() { qunsetenv(PlatformX::kTestVariable); }
        ~TestRunnerOff() { qputenv(PlatformX::kTestVariable, "1"); }
    } off;
    dialog->asked = 0;
    dialog->folder = folder;
    pressSelect(true);
    EXPECT_TRUE(waitUntil([&] { return settings->getString(u"directoryBookmark"_s).has_value(); }));
    // The folder was already the stored setting when the bookmark was minted. In a Debug build the
    // setting held the other folder before this press, so minting too early would record that one.
    EXPECT_EQ(bookmarks->directoryAtMint, QStringList{folder});
    // The fake's bookmark is the path itself, and the setting holds its bytes as Base64 text.
    EXPECT_EQ(settings->getString(u"directoryBookmark"_s),
              QString::fromLatin1(folder.toUtf8().toBase64()));
}

TEST_F(SettingsPageTest, ACancelledDialogChangesNothingAndScansNothing) {
    collect();
    // Bait for an unwanted scan: one would find this file and raise the track count from 4 to 5.
    write(u"Later"_s, u"Cure"_s, u"Wish"_s, u"Rock"_s, 2);
    dialog->folder = std::nullopt;
    auto& manager = scope->read(localAudioManagerProvider);
    const LocalAudioState before = manager.state().requireValue();

    LocalAudioSection* section = pressSelect(false);
    ASSERT_NE(section, nullptr);
    // The dialog was to open at the current music folder.
    EXPECT_EQ(dialog->startDirectory, folder);

    EXPECT_EQ(manager.state().requireValue(), before);
    EXPECT_EQ(settings->getString(u"directory"_s), folder);
    EXPECT_EQ(shown(section->musicFolderTile()), folder);
    EXPECT_EQ(awaitSync(queries->findAllTracks()).size(), 4);
    EXPECT_EQ(awaitSync(collections->findAllPlaylistIDs()), QStringList{u"Mix"_s});
}

TEST_F(SettingsPageTest, TheLibrarySectionShowsTheFolderRowAndThePageCentresItsListInWideWindows) {
    auto* page = show(new SettingsPage(*scope));
    settle();
    for (int index = 0; index < SettingsPage::sectionCount; ++index)
        EXPECT_EQ(page->section(index) != nullptr, index == SettingsPage::localAudioIndex) << index;
    auto* section = qobject_cast<LocalAudioSection*>(page->section(SettingsPage::localAudioIndex));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->title(), u"Local Audio"_s);
    SettingsListTile* tile = section->musicFolderTile();
    EXPECT_EQ(tile->position(), ListTilePosition::first);
    EXPECT_EQ(tile->title(), u"Music collection location"_s);
    EXPECT_EQ(shown(tile), QString());  // no folder yet
    EXPECT_EQ(section->selectButton()->text(), u"Select"_s);

    // Padding (width - 900) / 2 on each side beyond 900.
    for (auto [width, padding] : {std::pair{1300, 200}, {901, 0}, {900, 0}, {600, 0}}) {
        // At 1300 the sides get (1300 - 900) / 2 = 200. At 901 the integer division 1 / 2 gives 0,
        // and at 600 the padding stays at 0 instead of going to -150.
        window->resize(width, 800);
        page->resize(width, 800);
        settle();
        EXPECT_EQ(page->sidePadding(), padding) << width;
        EXPECT_EQ(SettingsPage::sidePaddingFor(width), padding) << width;
    }
}

}  // namespace
