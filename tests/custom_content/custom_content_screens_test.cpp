/*
 * Walks through the custom content page with generated music and a real library, checking the
 * result and taking pictures on the way. The test first writes the files and a playlist, then sets
 * up the database and services, and has the library read the music before any widget exists. Two
 * blocks follow, each with its own scope and window: one for the page and the import, one for the
 * backup dialog. The blocks share the registered services, which are cleared once both windows are
 * gone.
 */
#include "common/persistence/database.h"
#include "common/persistence/database_config.h"
#include "common/view/dialogs/modal_overlay.h"
#include "custom_content/manager/external_playlist_drafts_manager.h"
#include "custom_content/service/custom_content_service.h"
#include "custom_content/view/backup_dialog.h"
#include "custom_content/view/custom_content_page.h"
#include "custom_content/view/custom_playlists_section.h"
#include "l10n/localization_scope.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/fake_external_path_service.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Run by scripts/custom-content-screenshots under a virtual display: loads an M3U of
// generated titles on the custom content page, imports it and saves pictures of the page,
// of its station section and of the backup dialog into $TAVELUNE_SCREENSHOT_DIR.
TEST(CustomContentScreens, AnM3uOfGeneratedFilesBecomesAPlaylist) {
    const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
    // Leaves before anything is written or registered, so an ordinary test run has nothing to
    // undo.
    if (out.isEmpty()) GTEST_SKIP() << "only for scripts/custom-content-screenshots";
    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir tmp;
    // The music has a directory of its own, so the one handed to the library holds no database,
    // preferences or playlist file.
    const QString music = tmp.filePath(u"music"_s);
    QDir().mkpath(music);
    QStringList lines{u"#EXTM3U"_s};
    for (int n = 1; n <= 3; ++n) {
        FixtureTags tags;
        tags.title = u"Evening Tide %1"_s.arg(n);
        tags.artist = u"The Sample Quartet"_s;
        tags.album = u"Harbour Lights"_s;
        const QString path =
            AudioFixtures::write(music, u"tide%1"_s.arg(n), FixtureFormat::mp3, tags, 1000);
        // Each title adds an information line and a path line, in the order 1 to 3 that the
        // imported playlist must keep.
        lines << u"#EXTINF:1,%1"_s.arg(*tags.title) << path;
    }
    // A stream among the files gives the page something to warn about; it must not appear in the
    // stored playlist.
    lines << u"#EXTINF:-1,A stream"_s << u"http://radio.test/live"_s;
    const QString m3u = tmp.filePath(u"Harbour.m3u"_s);
    {
        // The inner block closes the file, so its content is complete on disk before the chooser
        // hands it to the page.
        QFile file(m3u);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u'\n').toUtf8());
    }

    DatabaseConfig config;
    config.supportDir = tmp.path();
    auto db = std::make_shared<Database>(config);
    auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
    auto settings =
        awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
    auto paths = std::make_shared<FakeExternalPathService>();
    paths->files = {m3u};
    auto collections = std::make_shared<LibraryCollectionsDao>(db);
    // The scopes below are built without a registry of their own, so the services have to be in
    // the shared instance.
    auto& r = ServiceRegistry::instance();
    r.registerInstance(settings);
    r.registerInstance(collections);
    r.registerInstance(std::make_shared<LibraryQueryDao>(db));
    r.registerInstance(std::make_shared<LocalCoverService>(std::make_shared<LibraryCoverDao>(db),
                                                           tmp.filePath(u"images"_s)));
    auto library =
        std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db), settings);
    r.registerInstance(library);
    LocalAudioInitOptions options;
    options.newDirectory = music;
    // Awaited before the page is built: with an empty library the playlist section would offer its
    // settings instead of the form with the load button.
    awaitSync(library->init(true, options));
    r.registerInstance(std::make_shared<CustomContentService>(paths, collections,
                                                              std::make_shared<LibraryQueryDao>(db),
                                                              nullptr, nullptr, nullptr, nullptr));

    {
        // Declared before the window, so it is destroyed after it; the page and its sections hold
        // references to the scope.
        StateScope scope(std::vector<StateObserver*>{});
        QWidget window;
        window.resize(900, 760);
        auto* page = new CustomContentPage(scope, &window);
        // The window has no layout, so the page would not fill it without being sized by hand.
        page->resize(window.size());
        window.show();
        page->header(0)->click();
        CustomPlaylistsSection* section = page->playlists();
        // The form appears once the section has asked the library for titles, and a mouse click
        // needs the button to be visible.
        ASSERT_TRUE(waitUntil([section] { return section->loadButton()->isVisible(); },
                              std::chrono::seconds(20)));
        QTest::mouseClick(section->loadButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([section] { return !section->draftRows().isEmpty(); },
                              std::chrono::seconds(20)));
        // The rows can be there while the loading dialog is still closing. Its overlay would cover
        // the page in the picture.
        ASSERT_TRUE(waitUntil([&window] { return !window.findChild<ModalOverlay*>(); },
                              std::chrono::seconds(5)));
        // A picture taken in the middle of an animation would differ from run to run, so movement
        // has to end first.
        EXPECT_TRUE(settleAnimations(window));
        EXPECT_TRUE(window.grab().save(out + u"/custom-content-page.png"_s));
        // Opening the station section closes the playlist section, so that one has to be opened
        // again below before its import button can be clicked.
        page->header(1)->click();
        EXPECT_TRUE(settleAnimations(window));
        EXPECT_TRUE(window.grab().save(out + u"/custom-content-station.png"_s));
        page->header(0)->click();

        QTest::mouseClick(section->importButton(), Qt::LeftButton);
        // The drafts are cleared at the end of the import, so an empty list of rows tells that the
        // playlist can be read back.
        ASSERT_TRUE(waitUntil([section] { return section->draftRows().isEmpty(); },
                              std::chrono::seconds(20)));
        const auto titles = awaitSync(collections->findPlaylistById(u"Harbour"_s));
        ASSERT_TRUE(titles.has_value());
        QStringList names;
        for (const Audio& a : *titles) names.append(a.title().value_or(QString()));
        // Titles come from the tags of the generated files, in playlist order and without the
        // stream.
        EXPECT_EQ(names,
                  (QStringList{u"Evening Tide 1"_s, u"Evening Tide 2"_s, u"Evening Tide 3"_s}));
    }
    {
        // A fresh scope and window keep the state of the page out of the dialog's picture.
        StateScope scope(std::vector<StateObserver*>{});
        QWidget window;
        window.resize(600, 600);
        auto* dialog = new BackupDialog(scope, {}, &window);
        // Placed by hand, since the window has no layout to position it.
        dialog->move(75, 50);
        window.show();
        EXPECT_TRUE(settleAnimations(window));
        EXPECT_TRUE(window.grab().save(out + u"/backup-dialog.png"_s));
    }
    // Comes after both blocks, when the scopes that used these services no longer exist.
    ServiceRegistry::instance().reset();
}

}  // namespace
