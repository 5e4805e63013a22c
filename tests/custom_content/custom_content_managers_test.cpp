/*
 * Drives the playlist-draft manager, the backup manager and the web address check, with a database
 * and preferences file on disk in a temporary directory. The fixture registers its services first
 * and then builds a state scope over them, from which tests watch the managers they need. Drafts
 * go in through merge, and importPlaylists turns the importable ones into stored playlists. The
 * tests therefore compare two places: the manager's state and what the collections DAO reads back.
 * The address check needs none of this and runs as a plain table of cases.
 */
#include "common/persistence/database.h"
#include "common/persistence/database_config.h"
#include "custom_content/manager/backup_manager.h"
#include "custom_content/manager/external_playlist_drafts_manager.h"
#include "custom_content/util/web_url.h"
#include "local_audio/data/playlist_change.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "platform/async.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

Audio draftsLocal(const QString& path) {
    return Audio(AudioData{.path = path, .audioType = AudioType::local, .title = path});
}

Audio draftsStream(const QString& url) {
    return Audio(AudioData{.url = url, .audioType = AudioType::radio, .title = url});
}

class CustomContentManagers : public ::testing::Test {
protected:
    // Declared first so that it is destroyed last: the database and the preferences file live
    // inside this directory.
    QTemporaryDir tmp;
    std::shared_ptr<Database> db;
    std::shared_ptr<LibraryCollectionsDao> collections;
    std::shared_ptr<SettingsService> settings;
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;

    void SetUp() override {
        DatabaseConfig config;
        config.supportDir = tmp.path();
        db = std::make_shared<Database>(config);
        collections = std::make_shared<LibraryCollectionsDao>(db);
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        services.registerInstance(collections);
        services.registerInstance(settings);
        services.registerInstance(std::make_shared<PackageInfo>(
            PackageInfo{u"Tavelune"_s, u"tavelune"_s, u"3.1.4"_s, u"7"_s}));
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
    }
    // The scope goes while the registry and the DAOs still exist, since the managers it made draw
    // on them.
    void TearDown() override { scope.reset(); }
    // Stores a playlist with no titles whose id is the given name, which lets a test occupy a name
    // before an import asks for it.
    void createPlaylist(const QString& name) {
        PlaylistChange change;
        change.id = name;
        change.action = PlaylistAction::create;
        awaitSync(collections->applyPlaylistChange(change));
    }
};

// Keeps the order of the drafts, so a comparison checks their positions as well as their names.
QStringList draftNames(const PlaylistDrafts& drafts) {
    QStringList names;
    for (const auto& d : drafts) names.append(d.first);
    return names;
}

TEST_F(CustomContentManagers, DraftsKeepTheirFirstPlaceAndTheLatestTitles) {
    Watch<ExternalPlaylistDraftsManager> drafts =
        scope->watch(externalPlaylistDraftsManagerProvider);
    drafts->merge({{u"a.m3u"_s, {draftsLocal(u"/m/1.mp3"_s)}},
                   {u"b.pls"_s, {draftsStream(u"http://s.test/x"_s)}}});
    // Here a.m3u comes second and with another title. It must stay at position 0 with its list
    // replaced rather than extended, while c.m3u, though empty, is appended as a draft.
    drafts->merge({{u"c.m3u"_s, {}}, {u"a.m3u"_s, {draftsLocal(u"/m/2.mp3"_s)}}});
    EXPECT_EQ(draftNames(drafts->state()), (QStringList{u"a.m3u"_s, u"b.pls"_s, u"c.m3u"_s}));
    EXPECT_EQ(drafts->state().first().second, QList<Audio>{draftsLocal(u"/m/2.mp3"_s)});
    drafts->removePlaylist(u"b.pls"_s);
    EXPECT_EQ(draftNames(drafts->state()), (QStringList{u"a.m3u"_s, u"c.m3u"_s}));
}

TEST_F(CustomContentManagers, ImportMakesOnlyImportableDraftsUnderFreeNames) {
    // With the plain name and number 2 both taken, the first free name for the draft below is
    // "Mix.m3u (3)".
    createPlaylist(u"Mix.m3u"_s);
    createPlaylist(u"Mix.m3u (2)"_s);
    Watch<ExternalPlaylistDraftsManager> drafts =
        scope->watch(externalPlaylistDraftsManagerProvider);
    // One draft for each outcome: streams alone are not importable, a mix of stream and file is
    // importable for its file, and a free name is used unchanged.
    drafts->merge(
        {{u"Streams.pls"_s, {draftsStream(u"http://s.test/x"_s)}},
         {u"Mix.m3u"_s, {draftsStream(u"http://s.test/y"_s), draftsLocal(u"/m/1.mp3"_s)}},
         {u"Fresh.m3u"_s, {draftsLocal(u"/m/2.mp3"_s)}},
         // The name of a page cannot name a playlist: it gets a number too.
         {QString::fromUtf16(PlaylistChange::likedAudiosId), {draftsLocal(u"/m/3.mp3"_s)}}});

    // The result is the name of the first playlist made, in draft order. Streams.pls stands before
    // it but makes none, so Mix is first. Afterwards the drafts are empty, including the one that
    // was passed over.
    const std::optional<QString> first = awaitSync(drafts->importPlaylists());
    EXPECT_EQ(first, u"Mix.m3u (3)"_s);
    EXPECT_TRUE(drafts->state().isEmpty());
    const QStringList names = awaitSync(collections->findAllPlaylistIDs());
    EXPECT_FALSE(names.contains(u"Streams.pls"_s));
    EXPECT_TRUE(names.contains(u"Mix.m3u (3)"_s));
    EXPECT_TRUE(names.contains(u"Fresh.m3u"_s));
    const auto mix = awaitSync(collections->findPlaylistById(u"Mix.m3u (3)"_s));
    ASSERT_TRUE(mix.has_value());
    // Two titles went into the draft; the stream was dropped on import.
    EXPECT_EQ(mix->size(), 1);
    // The existing playlist stays empty.
    EXPECT_TRUE(
        awaitSync(collections->findPlaylistById(u"Mix.m3u"_s)).value_or(QList<Audio>{}).isEmpty());
}

TEST_F(CustomContentManagers, ImportWithoutImportableDraftsMakesNothing) {
    Watch<ExternalPlaylistDraftsManager> drafts =
        scope->watch(externalPlaylistDraftsManagerProvider);
    drafts->merge({{u"Streams.pls"_s, {draftsStream(u"http://s.test/x"_s)}}});
    // With nothing to make there is no first name, hence nullopt instead of an empty string.
    EXPECT_EQ(awaitSync(drafts->importPlaylists()), std::nullopt);
    EXPECT_TRUE(awaitSync(collections->findAllPlaylistIDs()).isEmpty());
}

TEST_F(CustomContentManagers, BackupSavedOnlyWhenStored) {
    Watch<BackupManager> backup = scope->watch(backupManagerProvider);
    backup->setLocalAudio(true);
    backup->setRadio(true);
    // The two setters turn on the first and third flags; the middle one keeps its initial false.
    EXPECT_EQ(backup->state(), (BackupState{true, false, true}));
    // The key ends in the version of the PackageInfo registered in SetUp, so a backup noted under
    // one version does not count for another.
    EXPECT_EQ(backup->backupSavedKey(), u"backupSaved_3.1.4"_s);
    EXPECT_TRUE(awaitSync(backup->setBackupSaved()));
    EXPECT_EQ(settings->getBool(u"backupSaved_3.1.4"_s), true);
}

TEST(CustomContentUrl, OnlyWebAddressesWithAHostPass) {
    // Blanks around an address are tolerated and the scheme may be in capitals, but a blank
    // inside, a missing host or another scheme fails. The last address has a valid form and 5018
    // characters, so its length alone rules it out.
    const QList<std::pair<QString, bool>> cases{
        {u"http://radio.test/stream"_s, true},
        {u"  https://feeds.test/rss  "_s, true},
        {u"HTTPS://feeds.test"_s, true},
        {u"httpx://radio.test"_s, false},
        {u"http://"_s, false},
        {u"http:///path"_s, false},
        {u"ftp://radio.test/a"_s, false},
        {u"http://radio.test/a b"_s, false},
        {u"radio.test/stream"_s, false},
        {u""_s, false},
        {u"http://radio.test/"_s + QString(5000, u'a'), false},
    };
    // The text is cut to 40 characters to keep a failure of the 5018-character case readable.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(isWebUrl(text), expected) << text.left(40).toStdString();
}

}  // namespace
