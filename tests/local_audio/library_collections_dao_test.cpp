/*
 * Tests list reordering and the DAO for playlists, liked titles and pinned albums against a test
 * database. A test describes an edit as a PlaylistChange, waits for the resulting task with
 * sync(), and reads the outcome back through the finders or with plain SQL. The fixture starts
 * with three imported titles and keeps a fourth out, so that edits naming an unknown file can be
 * tried. Refused names surface as PlaylistNameException, worded later in the user's language.
 */
#include "library_test_util.h"

#include "extensions/object_x.h"
#include "l10n/localization_scope.h"
#include "local_audio/data/list_reorder.h"
#include "local_audio/data/playlist_name_exception.h"

namespace {

// The new index counts positions before the item is taken out, so a move towards the end lands one
// lower. Moving 0 to 2 in A B C removes A, then inserts it at 1, giving B A C. The length itself,
// 3, is a valid target and means last; 4, a negative index or an empty list gives no result.
TEST(ListReorder, MovesWithTheReorderableListConvention) {
    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    EXPECT_EQ(ListReorder::reordered(abc, 0, 2), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_EQ(ListReorder::reordered(abc, 0, 3), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_EQ(ListReorder::reordered(abc, 2, 0), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_FALSE(ListReorder::reordered(abc, 0, 4));
    EXPECT_FALSE(ListReorder::reordered(abc, 3, 0));
    EXPECT_FALSE(ListReorder::reordered(abc, -1, 0));
    EXPECT_FALSE(ListReorder::reordered(QStringList(), 0, 0));
}

// --- Playlists, likes, pins ---------------------------------------------------------------

class DaoPlaylists : public LibraryDbTest {
protected:
    // d is not imported by SetUp(), so it stands for a file the library does not know yet.
    Audio a = title({u"/a"_s}), b = title({u"/b"_s}), c = title({u"/c"_s}), d = title({u"/d"_s});

    void SetUp() override { sync(importer.persistAudios({a, b, c})); }

    QStringList playlist(const QString& name) {
        const auto audios = sync(collections.findPlaylistById(name));
        return audios ? pathsOf(*audios) : QStringList{u"<none>"_s};
    }
    // Waits for the change to finish. An exception from the task comes out of this call, which the
    // refusal tests depend on.
    void change(PlaylistChange ch) { sync(collections.applyPlaylistChange(std::move(ch))); }
};

TEST_F(DaoPlaylists, ActionsTable) {
    using A = PlaylistAction;
    // A radio station has a URL and no local file, so it cannot become a playlist entry here.
    const Audio station({.url = u"http://radio"_s, .audioType = AudioType::radio, .uuid = u"u"_s});
    struct Case {
        const char* name;
        QList<Audio> before;  // the playlist "p" is created with these first
        PlaylistChange change;
        QStringList expected;
    };
    // addTo skips titles already present and repeats within the request: {b, c, c} added to [a, b]
    // appends one c. create and replaceWith keep the list exactly as given, repeats included.
    // removeFrom takes out the first match, so removing a from [a, b, a] leaves [b, a]. Invalid
    // moves and edits of a missing playlist change nothing and do not throw.
    const Case cases[] = {
        {"add all present: no change",
         {a, b},
         {.id = u"p"_s, .audios = QList<Audio>{b, a}, .action = A::addTo},
         {u"/a"_s, u"/b"_s}},
        {"add one new among present",
         {a, b},
         {.id = u"p"_s, .audios = QList<Audio>{b, c, c}, .action = A::addTo},
         {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"add a file not in the library imports it",
         {a},
         {.id = u"p"_s, .audios = QList<Audio>{d}, .action = A::addTo},
         {u"/a"_s, u"/d"_s}},
        {"add skips stations",
         {a},
         {.id = u"p"_s, .audios = QList<Audio>{station}, .action = A::addTo},
         {u"/a"_s}},
        {"remove first occurrence only",
         {a, b, a},
         {.id = u"p"_s, .audios = QList<Audio>{a}, .action = A::removeFrom},
         {u"/b"_s, u"/a"_s}},
        {"remove absent: no change",
         {a},
         {.id = u"p"_s, .audios = QList<Audio>{c}, .action = A::removeFrom},
         {u"/a"_s}},
        {"replace with empty keeps the playlist",
         {a, b},
         {.id = u"p"_s, .audios = QList<Audio>{}, .action = A::replaceWith},
         {}},
        {"replace keeps order and repeats",
         {a},
         {.id = u"p"_s, .audios = QList<Audio>{c, a, c}, .action = A::replaceWith},
         {u"/c"_s, u"/a"_s, u"/c"_s}},
        {"move 0 to 3 puts the first last",
         {a, b, c},
         {.id = u"p"_s, .action = A::moveWithin, .oldIndex = 0, .newIndex = 3},
         {u"/b"_s, u"/c"_s, u"/a"_s}},
        {"move to 4 is out of range",
         {a, b, c},
         {.id = u"p"_s, .action = A::moveWithin, .oldIndex = 0, .newIndex = 4},
         {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"move without an index",
         {a, b, c},
         {.id = u"p"_s, .action = A::moveWithin, .oldIndex = 0},
         {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"rename to the same name",
         {a},
         {.id = u"p"_s, .action = A::updateName, .newName = u"p"_s},
         {u"/a"_s}},
        {"delete", {a}, {.id = u"p"_s, .action = A::delete_}, {u"<none>"_s}},
        {"actions on a missing playlist do nothing",
         {},
         {.id = u"q"_s, .audios = QList<Audio>{a}, .action = A::addTo},
         {u"<none>"_s}},
        {"create empty", {}, {.id = u"q"_s, .action = A::create}, {}},
        {"create twice the same new file",
         {},
         {.id = u"q"_s, .audios = QList<Audio>{d, d}, .action = A::create},
         {u"/d"_s, u"/d"_s}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Clears the playlists too; otherwise creating "p" again would be refused as a name
        // already taken.
        sync(importer.wipeAllLocalAudioTables());
        sync(importer.persistAudios({a, b, c}));
        // "p" is created even for cases that work on "q", which does not exist beforehand.
        change({.id = u"p"_s, .audios = cs.before, .action = A::create});
        change(cs.change);
        EXPECT_EQ(playlist(cs.change.id), cs.expected);
    }
    // A file named twice in one create is one library title.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM track_table WHERE path = '/d'"_s), QStringList{u"1"_s});
}

// A refusal comes from the database thread, where no catalogue is read; where it is shown it
// is the user's language, naming the name.
TEST_F(DaoPlaylists, ARefusedNameIsWordedInTheUsersLanguage) {
    // Both names that will be refused are prepared before the scope exists: a playlist called
    // "mine" and the id of a pinned album.
    change({.id = u"mine"_s, .action = PlaylistAction::create});
    const qint64 pinned = *sync(queries.findAlbumIdForArtistAndAlbum(u"a"_s, u""_s));
    sync(collections.updateAlbumPinned(pinned, true));
    // Wording the error needs a scope, because the texts come from the catalogue. German makes
    // sure that the message is not just a fixed English string.
    LocalizationScope german{QStringList{u"de"_s}};
    const QString pinnedId = QString::number(pinned);
    const QString page = LibraryCollectionsDao::reservedPageIds().first();
    const std::pair<QString, QString> cases[] = {
        {u" "_s, u"Eine Playlist braucht einen Namen."_s},
        {u"mine"_s, u"Eine Playlist namens „mine“ gibt es bereits."_s},
        {page, u"„%1“ ist der Name einer Seite und kann keine Playlist benennen."_s.arg(page)},
        {pinnedId,
         u"„%1“ ist die ID eines angehefteten Albums und kann keine Playlist benennen."_s.arg(
             pinnedId)},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        // Caught by hand because std::current_exception() refers to the error only inside the
        // handler. ADD_FAILURE() does not return, so the remaining names are still tried.
        try {
            change({.id = name, .action = PlaylistAction::create});
            ADD_FAILURE() << "not refused";
        } catch (const PlaylistNameException&) {
            EXPECT_EQ(ObjectX::localizedErrorMessage(std::current_exception()), expected);
        }
    }
}

TEST_F(DaoPlaylists, RefusesNamesThatCannotBeOpened) {
    change({.id = u"mine"_s, .audios = QList<Audio>{a}, .action = PlaylistAction::create});
    change({.id = u"other"_s, .action = PlaylistAction::create});
    const qint64 pinned = *sync(queries.findAlbumIdForArtistAndAlbum(u"a"_s, u""_s));
    sync(collections.updateAlbumPinned(pinned, true));
    // Kept unpinned on purpose: its id is used below to show that a number is a valid name as long
    // as no pinned album has it.
    const qint64 unpinned = *sync(queries.findAlbumIdForArtistAndAlbum(u"b"_s, u""_s));

    // Blank, whitespace only, taken, and in use as the id of a pinned album; the reserved page ids
    // are added next.
    QStringList refused{u""_s, u"   "_s, u"other"_s, QString::number(pinned)};
    refused += LibraryCollectionsDao::reservedPageIds();
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(
            change({.id = u"mine"_s, .action = PlaylistAction::updateName, .newName = name}),
            PlaylistNameException);
        // Creating "other" is tried separately below. The creates here carry d, a file not yet in
        // the library, to show that a refusal leaves no import behind.
        if (name != u"other"_s) {
            EXPECT_THROW(
                change({.id = name, .audios = QList<Audio>{d}, .action = PlaylistAction::create}),
                PlaylistNameException);
        }
    }
    // Nothing changed, not even the import of the refused create.
    EXPECT_EQ(sync(collections.findAllPlaylistIDs()), (QStringList{u"mine"_s, u"other"_s}));
    EXPECT_FALSE(sync(queries.findTrackIdByPath(u"/d"_s)));
    EXPECT_THROW(change({.id = u"other"_s, .action = PlaylistAction::create}),
                 PlaylistNameException);

    // Other names work, keeping the entries and the external-source flag.
    change({.id = u"ext"_s, .action = PlaylistAction::create, .fromExternalSource = true});
    change({.id = u"ext"_s,
            .action = PlaylistAction::updateName,
            .newName = QString::number(unpinned)});
    change({.id = u"mine"_s, .action = PlaylistAction::updateName, .newName = u"Mine 2"_s});
    EXPECT_EQ(playlist(u"Mine 2"_s), QStringList{u"/a"_s});
    // Renaming keeps the row: the order by id is still that of creation, and the renamed "ext"
    // keeps its flag of 1.
    EXPECT_EQ(rows(u"SELECT name, from_external_source FROM playlist_table ORDER BY id"_s),
              (QStringList{u"Mine 2|0"_s, u"other|0"_s, QString::number(unpinned) + u"|1"_s}));
}

// Indexes refer to the visible titles, while a missing title keeps its place. With b gone, [a, b,
// c] shows as [a, c]; moving 1 to 0 makes that [c, a]. The two are written back to the first and
// third slots, so when b returns the list reads c, b, a.
TEST_F(DaoPlaylists, MovesKeepTheSlotsOfMissingTitles) {
    change({.id = u"p"_s, .audios = QList<Audio>{a, b, c}, .action = PlaylistAction::create});
    sync(importer.replaceLibrary({a, c}));  // b is gone for now
    change({.id = u"p"_s, .action = PlaylistAction::moveWithin, .oldIndex = 1, .newIndex = 0});
    EXPECT_EQ(playlist(u"p"_s), (QStringList{u"/c"_s, u"/a"_s}));
    sync(importer.replaceLibrary({a, b, c}));
    EXPECT_EQ(playlist(u"p"_s), (QStringList{u"/c"_s, u"/b"_s, u"/a"_s}));
}

TEST_F(DaoPlaylists, LikedTitlesAreLikedOnce) {
    const PlaylistChange like{
        .id = u"likedAudios"_s, .audios = QList<Audio>{a, b, b}, .action = PlaylistAction::addTo};
    // Overlapping changes, as two like buttons pressed at once.
    auto first = startFuture(collections.applyLikedChange(like));
    auto second = startFuture(collections.applyLikedChange(like));
    sync(toTask(first));
    sync(toTask(second));
    EXPECT_EQ(rows(u"SELECT track_id FROM liked_track_table ORDER BY id"_s),
              (QStringList{u"/a"_s, u"/b"_s}));

    // The id "x" names no playlist: applyLikedChange() works on the likes whatever the id says. d
    // is unknown to the library and gets imported.
    sync(collections.applyLikedChange(
        {.id = u"x"_s, .audios = QList<Audio>{c, d}, .action = PlaylistAction::addTo}));
    EXPECT_EQ(pathsOf(sync(collections.findLikedAudios())),
              (QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}));
    // On likes, replaceWith does not clear the list: [a, b, c, d] with {a} keeps the others and
    // moves a to the end.
    sync(collections.applyLikedChange(
        {.id = u"x"_s, .audios = QList<Audio>{a}, .action = PlaylistAction::replaceWith}));
    EXPECT_EQ(pathsOf(sync(collections.findLikedAudios())),
              (QStringList{u"/b"_s, u"/c"_s, u"/d"_s, u"/a"_s}));
    // The general playlist call also reaches the likes when the id is "likedAudios". Moving 3 to 0
    // brings a back to the front.
    change({.id = u"likedAudios"_s,
            .action = PlaylistAction::moveWithin,
            .oldIndex = 3,
            .newIndex = 0});
    EXPECT_EQ(pathsOf(sync(collections.findLikedAudios())),
              (QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}));
    sync(collections.applyLikedChange(
        {.id = u"x"_s, .audios = QList<Audio>{b, d}, .action = PlaylistAction::removeFrom}));
    // Compared as a set, so the order of the paths does not matter here.
    EXPECT_EQ(sync(collections.findLikedAudioPaths()), (QSet<QString>{u"/a"_s, u"/c"_s}));
}

// Toggling returns the pinned ids as they are afterwards, so the second call gives an empty list.
// An id without an album pins nothing and adds no row: the count stays at 3, one album for each
// imported title.
TEST_F(DaoPlaylists, PinsToggle) {
    const qint64 id = *sync(queries.findAlbumIdForArtistAndAlbum(u"b"_s, u""_s));
    EXPECT_EQ(sync(collections.togglePinAlbum(id)), QList<qint64>{id});
    EXPECT_TRUE(sync(collections.isAlbumPinned(id)));
    EXPECT_EQ(sync(collections.togglePinAlbum(id)), QList<qint64>{});
    EXPECT_EQ(sync(collections.togglePinAlbum(12345)), QList<qint64>{});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_table"_s), QStringList{u"3"_s});
}

}  // namespace
