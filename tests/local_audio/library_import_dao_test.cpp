/*
 * Imports small title lists into a test database and reads the tables back with SQL, so the checks
 * cover the stored rows and not only what the DAOs return. A row comes back as its columns joined
 * by "|", with "-" for NULL and nothing for empty text. persistAudios adds to the library, while
 * replaceLibrary swaps its titles for a new list. Playlists and likes hold on to title paths, and
 * pins to album name with artist, which is how they survive new row ids.
 */
#include "library_test_util.h"

namespace {

// --- Import -------------------------------------------------------------------------------

class DaoImport : public LibraryDbTest {};

TEST_F(DaoImport, BuildsArtistsGenresAlbumsAndTitles) {
    // The list pairs inputs that must end as one row: "  Pop " is trimmed to "Pop", and a genre of
    // blanks counts as none. A missing and an empty artist are also the same, so both titles of
    // Mix share an album.
    QList<Audio> audios{
        title({u"/m/1.mp3"_s, u"One"_s, u"Abba"_s, u"Gold"_s, u"  Pop "_s, 1}),
        title({u"/m/2.mp3"_s, u"Two"_s, u"Abba"_s, u"Gold"_s, u"Pop"_s, 2}),
        title({u"/m/3.mp3"_s, u"Loose"_s, u"Abba"_s, std::nullopt, u"   "_s}),
        title({u"/m/4.mp3"_s, u"Nobody"_s, std::nullopt, u"Mix"_s}),
        title({u"/m/5.mp3"_s, u"Nobody else"_s, u""_s, u"Mix"_s}),
        title({u"/m/1.mp3"_s, u"Again"_s, u"Cream"_s}),  // the same path twice: the first wins
    };
    sync(importer.persistAudios(audios));

    // Artists come from every title given, also from a repeated path.
    EXPECT_EQ(rows(u"SELECT name FROM artist_table ORDER BY name"_s),
              (QStringList{u"Abba"_s, u"Cream"_s}));
    EXPECT_EQ(rows(u"SELECT name FROM genre_table"_s), (QStringList{u"Pop"_s}));
    // Ids follow the order in which albums first appear: /m/1 and /m/2 share Gold (1), /m/3 has no
    // album and gets one named after its title, Loose (2), and the two titles without an artist
    // share Mix (3). The skipped repeat of /m/1 must not leave an album called Again.
    EXPECT_EQ(rows(u"SELECT id, name, artist, pinned FROM album_table ORDER BY id"_s),
              (QStringList{u"1|Gold|Abba|0"_s, u"2|Loose|Abba|0"_s, u"3|Mix||0"_s}));
    EXPECT_EQ(
        rows(
            u"SELECT path, name, album, artist, album_artist, genre, track_number FROM track_table ORDER BY path"_s),
        (QStringList{u"/m/1.mp3|One|1|Abba|Abba|Pop|1"_s, u"/m/2.mp3|Two|1|Abba|Abba|Pop|2"_s,
                     u"/m/3.mp3|Loose|2|Abba|Abba|-|-"_s, u"/m/4.mp3|Nobody|3|-|-|-|-"_s,
                     u"/m/5.mp3|Nobody else|3|-|-|-|-"_s}));

    // Stored titles are neither updated nor counted again; new ones join existing albums.
    sync(importer.persistAudios({title({u"/m/1.mp3"_s, u"Changed"_s, u"Other"_s}),
                                 title({u"/m/6.mp3"_s, u"Six"_s, u"Abba"_s, u"Gold"_s})}));
    // "Changed" is dropped as a whole because its path is stored, while /m/6 finds the existing
    // Gold row by name and artist and gets album 1.
    EXPECT_EQ(
        rows(
            u"SELECT name, album FROM track_table WHERE path IN ('/m/1.mp3', '/m/6.mp3') ORDER BY path"_s),
        (QStringList{u"One|1"_s, u"Six|1"_s}));
    EXPECT_EQ(sync(importer.getTrackCount()), 6);
}

TEST_F(DaoImport, ManyTitlesTakeTheBulkPathWithTheSameRules) {
    QList<Audio> audios;
    // The artist repeats every 7 titles and the album every 20, so the pair repeats every 140.
    // Titles 0 and 140 both belong to Album 0 by Artist 0, and 300 titles are enough to reach each
    // pair.
    for (int i = 0; i < 300; ++i) {
        audios.append(title({u"/m/%1.flac"_s.arg(i), u"T%1"_s.arg(i), u"Artist %1"_s.arg(i % 7),
                             u"Album %1"_s.arg(i % 20), u"Genre %1"_s.arg(i % 3)}));
    }
    // This repeats a path within the list, and the import below stores the same path beforehand
    // under another title, so /m/0.flac is a duplicate in both ways and must still count once.
    audios.append(audios.first());
    sync(importer.persistAudios(
        {title({u"/m/0.flac"_s, u"Stored"_s, u"Artist 0"_s, u"Album 0"_s})}));
    sync(importer.persistAudios(audios));
    EXPECT_EQ(sync(importer.getTrackCount()), 300);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM artist_table"_s), QStringList{u"7"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM genre_table"_s), QStringList{u"3"_s});
    // Album i%20 with artist i%7: 140 pairs, one of them stored before.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_table"_s), QStringList{u"140"_s});
    EXPECT_EQ(rows(u"SELECT name FROM track_table WHERE path = '/m/0.flac'"_s),
              QStringList{u"Stored"_s});
}

TEST_F(DaoImport, StoresTheFirstPictureOfEachAlbumAndKeepsExistingArt) {
    auto withPicture = [](const QString& path, const QString& album, const QByteArray& bytes) {
        // The artist is the same throughout, so the album name alone decides which titles share an
        // album. The fields are edited on a plain data value, which is then moved into a new
        // Audio.
        AudioData d = title({path, path, u"A"_s, album}).data();
        d.pictureData = bytes;
        d.pictureMimeType = u"image/jpeg"_s;
        return Audio(std::move(d));
    };
    sync(importer.persistAudios({withPicture(u"/1"_s, u"X"_s, "first"),
                                 withPicture(u"/2"_s, u"X"_s, "second"),
                                 title({u"/3"_s, u"t"_s, u"A"_s, u"Y"_s})}));
    EXPECT_EQ(rows(u"SELECT album, picture_data, picture_mime_type FROM album_art_table"_s),
              QStringList{u"1|first|image/jpeg"_s});
    sync(importer.persistAudios({withPicture(u"/4"_s, u"X"_s, "later")}));
    EXPECT_EQ(rows(u"SELECT picture_data FROM album_art_table"_s), QStringList{u"first"_s});
}

TEST_F(DaoImport, ReplaceLibraryKeepsCollectionsAndCarriesPins) {
    // Two albums are called Kept, one by Artist and one by Other. Only the first is pinned below,
    // so a pin carried over by name alone would show up on both after the rescan.
    sync(importer.persistAudios({title({u"/a"_s, u"A"_s, u"Artist"_s, u"Kept"_s}),
                                 title({u"/b"_s, u"B"_s, u"Artist"_s, u"Gone"_s}),
                                 title({u"/c"_s, u"C"_s, u"Other"_s, u"Kept"_s})}));
    sync(
        collections.applyPlaylistChange({.id = u"mix"_s,
                                         .audios = QList<Audio>{title({u"/a"_s}), title({u"/b"_s})},
                                         .action = PlaylistAction::create}));
    sync(collections.applyLikedChange(
        {.id = u"likedAudios"_s, .audios = QList<Audio>{title({u"/b"_s})}}));
    const qint64 kept = *sync(queries.findAlbumIdForArtistAndAlbum(u"Kept"_s, u"Artist"_s));
    const qint64 gone = *sync(queries.findAlbumIdForArtistAndAlbum(u"Gone"_s, u"Artist"_s));
    sync(collections.updateAlbumPinned(kept, true));
    sync(collections.updateAlbumPinned(gone, true));
    sync(albumArt.addAlbumCover(kept, "art", u"image/png"_s));

    // The rescan finds /a again (in a new album row) and /c, but /b has gone.
    sync(importer.replaceLibrary({title({u"/c"_s, u"C"_s, u"Other"_s, u"Kept"_s}),
                                  title({u"/a"_s, u"A2"_s, u"Artist"_s, u"Kept"_s})}));
    EXPECT_EQ(titlesOf(sync(queries.findAllTracks())), (QStringList{u"A2"_s, u"C"_s}));
    // The pin of the album not found keeps a row of its own, listed nowhere.
    EXPECT_EQ(rows(u"SELECT name, artist, pinned FROM album_table ORDER BY name, artist"_s),
              (QStringList{u"Gone|Artist|1"_s, u"Kept|Artist|1"_s, u"Kept|Other|0"_s}));
    EXPECT_EQ(sync(collections.findPinnedAlbumIDs()),
              QList<qint64>{*sync(queries.findAlbumIdForArtistAndAlbum(u"Kept"_s, u"Artist"_s))});
    // The table has three rows, but Gone has no titles left and is not listed.
    EXPECT_EQ(sync(queries.findAllAlbumIDs()).size(), 2);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_art_table"_s), QStringList{u"0"_s});
    // Playlist rows and likes stay; the entry of the vanished title is hidden, not lost.
    EXPECT_EQ(pathsOf(*sync(collections.findPlaylistById(u"mix"_s))), QStringList{u"/a"_s});
    EXPECT_EQ(rows(u"SELECT track FROM playlist_track_table ORDER BY id"_s),
              (QStringList{u"/a"_s, u"/b"_s}));
    EXPECT_EQ(sync(collections.findLikedAudioPaths()), QSet<QString>{u"/b"_s});
    EXPECT_TRUE(sync(collections.findLikedAudios()).isEmpty());
    // The title comes back: so do its playlist entry, its like and its album's pin.
    sync(importer.replaceLibrary(
        {title({u"/a"_s}), title({u"/b"_s, u"B"_s, u"Artist"_s, u"Gone"_s})}));
    // /a returns with only its path given, so this time the pin of Kept is the one that is not
    // listed, and only Gone shows as pinned.
    EXPECT_EQ(sync(collections.findPinnedAlbumIDs()),
              QList<qint64>{*sync(queries.findAlbumIdForArtistAndAlbum(u"Gone"_s, u"Artist"_s))});
    EXPECT_EQ(pathsOf(*sync(collections.findPlaylistById(u"mix"_s))),
              (QStringList{u"/a"_s, u"/b"_s}));
    EXPECT_EQ(pathsOf(sync(collections.findLikedAudios())), QStringList{u"/b"_s});

    // The reset's form deletes the collections too.
    sync(importer.replaceLibrary({title({u"/a"_s})}, true));
    EXPECT_TRUE(sync(collections.findAllPlaylistIDs()).isEmpty());
    EXPECT_TRUE(sync(collections.findLikedAudioPaths()).isEmpty());
    EXPECT_EQ(sync(importer.getTrackCount()), 1);
}

}  // namespace
