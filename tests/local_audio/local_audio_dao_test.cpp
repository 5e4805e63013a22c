/*
 * Tests natural ordering, the list move rule, the tab labels and the library database with its
 * imports, queries, playlists, likes and pins. Database tests store titles built by title() and
 * read them back through the query methods or as raw SQL rows; the raw rows also show what the
 * queries hide, such as playlist entries whose title is gone. Each database test gets a new
 * temporary database, so expectations can spell out row ids such as 1, 2 and 3. Many tests are
 * sequences: later steps rely on the rows, pins or likes that earlier ones left behind.
 */
#include "library_test_util.h"

#include "l10n/localization_scope.h"
#include "local_audio/data/list_reorder.h"
#include "local_audio/data/local_audio_view_x.h"
#include "local_audio/data/natural_order.h"
#include "local_audio/data/playlist_name_exception.h"

#include <algorithm>
#include <numeric>

namespace {

// --- Natural order ------------------------------------------------------------------------

TEST(NaturalOrder, ComparesCaseInsensitivelyWithNumbersByValue) {
    struct Case {
        QString a, b;
        int expected;
    };
    // Digit runs compare as numbers: "a9" comes before "a10" because 9 < 10, and "a01" equals "a1"
    // because leading zeros do not count. "10" comes after "9a" since the numbers decide before
    // the "a" is reached. A digit against another character goes by character order, so "a1" lies
    // between "a/" and "a:", the ASCII neighbours of the digits.
    const Case cases[] = {
        {u"Track 2"_s, u"track 10"_s, -1}, {u"abc"_s, u"ABC"_s, 0},     {u"a"_s, u"ab"_s, -1},
        {u"a9"_s, u"a10"_s, -1},           {u"a01"_s, u"a1"_s, 0},      {u"a0"_s, u"a"_s, 1},
        {u"x100y"_s, u"x99z"_s, 1},        {u"a1b"_s, u"a1"_s, 1},      {u"1"_s, u"a"_s, -1},
        {u"a1"_s, u"a/"_s, 1},             {u"a1"_s, u"a:"_s, -1},      {u""_s, u""_s, 0},
        {u"\u00C9cole"_s, u"\u00E9cole"_s, 0}, {u"b"_s, u"a10"_s, 1},  {u"10"_s, u"9a"_s, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NaturalOrder::compareCaseInsensitive(c.a, c.b), c.expected)
            << c.a.toStdString() << " vs " << c.b.toStdString();
        // Swapping the sides must flip the sign and leave 0 as it is; without that symmetry the
        // compare could not serve as a sort order. The result has to be exactly -1, 0 or 1, not
        // just negative or positive.
        EXPECT_EQ(NaturalOrder::compareCaseInsensitive(c.b, c.a), -c.expected);
    }
}

// The byte keys and their eight-byte prefixes must order exactly like the pairwise compare,
// across letter case, non-ASCII text, digit runs, prefixes and long shared beginnings.
TEST(NaturalOrder, SortedIndicesAgreeWithThePairwiseCompareAndKeepTies) {
    // Several entries compare equal, such as "track 2" and "Track 2" at positions 1 and 2, or
    // "a01" and "a1". For these the index with the lower input position must come out first.
    const std::vector<QString> texts{
        u"Track 10"_s, u"track 2"_s,  u"Track 2"_s,   u"a"_s,         u""_s,
        u"ab"_s,       u"a\u0100"_s,  u"\u00C9cole"_s, u"\u00E9cole"_s, u"ecole"_s,
        u"Z"_s,        u"z1"_s,       u"a01"_s,       u"a1"_s,        u"Title 9 of album 12"_s,
        u"Title 10 of album 3"_s,     u"Title 10 of album 12"_s,      u"\u0130stanbul"_s,
        u"istanbul"_s, u"1"_s,        u"\U0001F600"_s, u"a/"_s,        u"a:"_s,
    };
    const std::vector<qsizetype> order = NaturalOrder::sortedIndices(texts);
    ASSERT_EQ(order.size(), texts.size());
    std::vector<qsizetype> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 0);
    // A stable sort of the indices leaves equal texts in input order, so there is exactly one
    // right answer even with ties. Comparing against it checks the order and the handling of ties
    // at once.
    std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
        return NaturalOrder::compareCaseInsensitive(texts[size_t(a)], texts[size_t(b)]) < 0;
    });
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(NaturalOrder::sortedIndices({}).empty());
}

// Large lists are keyed and sorted in chunks on several threads and merged.
TEST(NaturalOrder, ALargeListSortsLikeTheKeysWithTiesInTheirOrder) {
    std::vector<QString> texts;
    // The three parts repeat every 5, 1013 and 3 steps, so the whole text repeats after 5 * 1013 *
    // 3 = 15195 titles. With 40000 titles each text occurs at least twice, far apart in the input,
    // which gives ties that a merge could easily swap. The largest product, 39999 * 7919, still
    // fits a 32-bit int.
    for (int i = 0; i < 40000; ++i)
        texts.push_back(u"%1 Title %2%3"_s.arg(QChar(u"aBcÄé"_s.at(i % 5))).arg((i * 7919) % 1013).arg(i % 3 ? u""_s : u"x"_s));
    std::vector<QString> keys;
    for (const QString& t : texts) keys.push_back(NaturalOrder::sortKey(t));
    std::vector<qsizetype> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 0);
    // The reference sorts all keys in one stable pass on this thread, so a difference points to
    // how sortedIndices() splits, merges or keys the list.
    std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
        return NaturalOrder::keyLess(keys[size_t(a)], keys[size_t(b)]);
    });
    EXPECT_EQ(NaturalOrder::sortedIndices(texts), expected);
}

TEST(ListReorder, MovesWithTheReorderableListConvention) {
    // The new index counts positions before the item is taken out, so a move down the list lands
    // one place earlier. Moving 0 to 2 puts A between B and C, and only 0 to 3, the length of the
    // list, puts it last. Moving up needs no such shift: 2 to 0 puts C first.
    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    EXPECT_EQ(ListReorder::reordered(abc, 0, 2), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_EQ(ListReorder::reordered(abc, 0, 3), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_EQ(ListReorder::reordered(abc, 2, 0), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    // The new index may equal the length but not exceed it, while the old index must name an
    // existing item, which an empty list does not have. Bad indices give no list at all, so a
    // caller can tell them from a move that changes nothing.
    EXPECT_FALSE(ListReorder::reordered(abc, 0, 4));
    EXPECT_FALSE(ListReorder::reordered(abc, 3, 0));
    EXPECT_FALSE(ListReorder::reordered(abc, -1, 0));
    EXPECT_FALSE(ListReorder::reordered(QStringList(), 0, 0));
}

TEST(LocalAudioView, TabLabelsInOrder) {
    // The expected labels are English words, so the language is set here instead of being taken
    // from the machine running the test.
    LocalizationScope english(QStringList{u"en"_s});
    QStringList labels;
    // The order comes from this list and not from the enum's declaration, so the check ties each
    // value to its own label.
    for (auto v : {LocalAudioView::titles, LocalAudioView::artists, LocalAudioView::albums, LocalAudioView::genres,
                   LocalAudioView::playlists})
        labels.append(LocalAudioViewX::localize(v, AppLocalizations::of()));
    EXPECT_EQ(labels, (QStringList{u"Titles"_s, u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s}));
}

// --- Import -------------------------------------------------------------------------------

class DaoImport : public LibraryDbTest {};

TEST_F(DaoImport, BuildsArtistsGenresAlbumsAndTitles) {
    // The values are positional and follow TitleSpec: path, title, artist, album, genre, track,
    // disc, year. Leaving out the tail leaves those fields unset.
    QList<Audio> audios{
        title({u"/m/1.mp3"_s, u"One"_s, u"Abba"_s, u"Gold"_s, u"  Pop "_s, 1}),
        title({u"/m/2.mp3"_s, u"Two"_s, u"Abba"_s, u"Gold"_s, u"Pop"_s, 2}),
        title({u"/m/3.mp3"_s, u"Loose"_s, u"Abba"_s, std::nullopt, u"   "_s}),
        title({u"/m/4.mp3"_s, u"Nobody"_s, std::nullopt, u"Mix"_s}),
        title({u"/m/5.mp3"_s, u"Nobody else"_s, u""_s, u"Mix"_s}),
        title({u"/m/1.mp3"_s, u"Again"_s, u"Cream"_s}),  // the same path twice: the first wins
    };
    sync(dao.persistAudios(audios));

    // Artists come from every title given, also from a repeated path.
    EXPECT_EQ(rows(u"SELECT name FROM artist_table ORDER BY name"_s), (QStringList{u"Abba"_s, u"Cream"_s}));
    // Genres are trimmed before they are stored: "  Pop " and "Pop" share one row, and a genre of
    // blanks creates none.
    EXPECT_EQ(rows(u"SELECT name FROM genre_table"_s), (QStringList{u"Pop"_s}));
    // A title without an album gets one named after itself, which is how "Loose" becomes album 2.
    // Albums are told apart by name and artist together, and a missing artist counts as an empty
    // one, so /m/4.mp3 and /m/5.mp3 share album 3.
    EXPECT_EQ(rows(u"SELECT id, name, artist, pinned FROM album_table ORDER BY id"_s),
              (QStringList{u"1|Gold|Abba|0"_s, u"2|Loose|Abba|0"_s, u"3|Mix||0"_s}));
    // In the title rows a missing or empty artist is NULL and shows as "-", although the album row
    // of the same title holds an empty text.
    EXPECT_EQ(rows(u"SELECT path, name, album, artist, album_artist, genre, track_number FROM track_table ORDER BY path"_s),
              (QStringList{u"/m/1.mp3|One|1|Abba|Abba|Pop|1"_s, u"/m/2.mp3|Two|1|Abba|Abba|Pop|2"_s,
                           u"/m/3.mp3|Loose|2|Abba|Abba|-|-"_s, u"/m/4.mp3|Nobody|3|-|-|-|-"_s,
                           u"/m/5.mp3|Nobody else|3|-|-|-|-"_s}));

    // Stored titles are neither updated nor counted again; new ones join existing albums.
    sync(dao.persistAudios({title({u"/m/1.mp3"_s, u"Changed"_s, u"Other"_s}),
                            title({u"/m/6.mp3"_s, u"Six"_s, u"Abba"_s, u"Gold"_s})}));
    EXPECT_EQ(rows(u"SELECT name, album FROM track_table WHERE path IN ('/m/1.mp3', '/m/6.mp3') ORDER BY path"_s),
              (QStringList{u"One|1"_s, u"Six|1"_s}));
    // Five titles from the first import plus /m/6.mp3; the second /m/1.mp3 adds nothing.
    EXPECT_EQ(sync(dao.getTrackCount()), 6);
}

TEST_F(DaoImport, ManyTitlesTakeTheBulkPathWithTheSameRules) {
    QList<Audio> audios;
    // 20 and 7 have no common factor, so album and artist pairs repeat only after 140 titles. 300
    // titles therefore reach every pair at least twice, which also tests that an album made
    // earlier in the same import is found again.
    for (int i = 0; i < 300; ++i) {
        audios.append(title({u"/m/%1.flac"_s.arg(i), u"T%1"_s.arg(i), u"Artist %1"_s.arg(i % 7),
                             u"Album %1"_s.arg(i % 20), u"Genre %1"_s.arg(i % 3)}));
    }
    audios.append(audios.first());
    // This title is stored ahead of the large import, so the import meets a path, an artist and an
    // album that already exist. Its name must stay "Stored" and not become "T0".
    sync(dao.persistAudios({title({u"/m/0.flac"_s, u"Stored"_s, u"Artist 0"_s, u"Album 0"_s})}));
    sync(dao.persistAudios(audios));
    // The large list has 301 entries, but /m/0.flac is in it twice and was stored before. That
    // leaves 299 new rows plus the old one.
    EXPECT_EQ(sync(dao.getTrackCount()), 300);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM artist_table"_s), QStringList{u"7"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM genre_table"_s), QStringList{u"3"_s});
    // Album i%20 with artist i%7: 140 pairs, one of them stored before.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_table"_s), QStringList{u"140"_s});
    EXPECT_EQ(rows(u"SELECT name FROM track_table WHERE path = '/m/0.flac'"_s), QStringList{u"Stored"_s});
}

TEST_F(DaoImport, StoresTheFirstPictureOfEachAlbumAndKeepsExistingArt) {
    // The path doubles as the title and the artist is fixed, so pictures with the same album name
    // belong to the same album.
    auto withPicture = [](const QString& path, const QString& album, const QByteArray& bytes) {
        AudioData d = title({path, path, u"A"_s, album}).data();
        d.pictureData = bytes;
        d.pictureMimeType = u"image/jpeg"_s;
        return Audio(std::move(d));
    };
    sync(dao.persistAudios({withPicture(u"/1"_s, u"X"_s, "first"), withPicture(u"/2"_s, u"X"_s, "second"),
                            title({u"/3"_s, u"t"_s, u"A"_s, u"Y"_s})}));
    // Both /1 and /2 belong to album X, and the picture that comes first in the list is kept.
    // Album Y has no picture and so has no row here at all.
    EXPECT_EQ(rows(u"SELECT album, picture_data, picture_mime_type FROM album_art_table"_s),
              QStringList{u"1|first|image/jpeg"_s});
    // This import adds a title to album X, which already has art, so the new picture is dropped.
    sync(dao.persistAudios({withPicture(u"/4"_s, u"X"_s, "later")}));
    EXPECT_EQ(rows(u"SELECT picture_data FROM album_art_table"_s), QStringList{u"first"_s});
}

TEST_F(DaoImport, ReplaceLibraryKeepsCollectionsAndCarriesPins) {
    // Two albums are called "Kept", one by Artist and one by Other. Only the first gets pinned, so
    // a pin carried over by name alone would show up on both.
    sync(dao.persistAudios({title({u"/a"_s, u"A"_s, u"Artist"_s, u"Kept"_s}),
                            title({u"/b"_s, u"B"_s, u"Artist"_s, u"Gone"_s}),
                            title({u"/c"_s, u"C"_s, u"Other"_s, u"Kept"_s})}));
    sync(dao.applyPlaylistChange({.id = u"mix"_s, .audios = QList<Audio>{title({u"/a"_s}), title({u"/b"_s})},
                                  .action = PlaylistAction::create}));
    sync(dao.applyLikedChange({.id = u"likedAudios"_s, .audios = QList<Audio>{title({u"/b"_s})}}));
    // The arguments are album name first and artist second, the reverse of the order in the
    // method's name. Both are texts, so the compiler does not catch a swap.
    const qint64 kept = *sync(dao.findAlbumIdForArtistAndAlbum(u"Kept"_s, u"Artist"_s));
    const qint64 gone = *sync(dao.findAlbumIdForArtistAndAlbum(u"Gone"_s, u"Artist"_s));
    sync(dao.updateAlbumPinned(kept, true));
    sync(dao.updateAlbumPinned(gone, true));
    sync(dao.addAlbumCover(kept, "art", u"image/png"_s));

    // The rescan finds /a again (in a new album row) and /c, but /b has gone.
    sync(dao.replaceLibrary({title({u"/c"_s, u"C"_s, u"Other"_s, u"Kept"_s}),
                             title({u"/a"_s, u"A2"_s, u"Artist"_s, u"Kept"_s})}));
    // Unlike an ordinary import, a replacement takes the new data for a known path: /a is now
    // called "A2".
    EXPECT_EQ(titlesOf(sync(dao.findAllTracks())), (QStringList{u"A2"_s, u"C"_s}));
    // The pin of the album not found keeps a row of its own, listed nowhere.
    EXPECT_EQ(rows(u"SELECT name, artist, pinned FROM album_table ORDER BY name, artist"_s),
              (QStringList{u"Gone|Artist|1"_s, u"Kept|Artist|1"_s, u"Kept|Other|0"_s}));
    // The id is looked up again because the replacement builds new album rows, so the number in
    // kept may no longer be the right one.
    EXPECT_EQ(sync(dao.findPinnedAlbumIDs()), QList<qint64>{*sync(dao.findAlbumIdForArtistAndAlbum(u"Kept"_s, u"Artist"_s))});
    EXPECT_EQ(sync(dao.findAllAlbumIDs()).size(), 2);
    // Covers are not carried over as pins are: the one added to the album before the replacement
    // is gone.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_art_table"_s), QStringList{u"0"_s});
    // Playlist rows and likes stay; the entry of the vanished title is hidden, not lost.
    EXPECT_EQ(pathsOf(*sync(dao.findPlaylistById(u"mix"_s))), QStringList{u"/a"_s});
    // The raw rows still hold /b, which the playlist query above leaves out because no title has
    // that path now.
    EXPECT_EQ(rows(u"SELECT track FROM playlist_track_table ORDER BY id"_s), (QStringList{u"/a"_s, u"/b"_s}));
    EXPECT_EQ(sync(dao.findLikedAudioPaths()), QSet<QString>{u"/b"_s});
    EXPECT_TRUE(sync(dao.findLikedAudios()).isEmpty());
    // The title comes back: so do its playlist entry, its like and its album's pin.
    sync(dao.replaceLibrary({title({u"/a"_s}), title({u"/b"_s, u"B"_s, u"Artist"_s, u"Gone"_s})}));
    // This scan does not contain the album "Kept", so its pin drops out of the list while the pin
    // of "Gone" reappears.
    EXPECT_EQ(sync(dao.findPinnedAlbumIDs()), QList<qint64>{*sync(dao.findAlbumIdForArtistAndAlbum(u"Gone"_s, u"Artist"_s))});
    EXPECT_EQ(pathsOf(*sync(dao.findPlaylistById(u"mix"_s))), (QStringList{u"/a"_s, u"/b"_s}));
    EXPECT_EQ(pathsOf(sync(dao.findLikedAudios())), QStringList{u"/b"_s});

    // The reset's form deletes the collections too.
    sync(dao.replaceLibrary({title({u"/a"_s})}, true));
    EXPECT_TRUE(sync(dao.findAllPlaylistIDs()).isEmpty());
    EXPECT_TRUE(sync(dao.findLikedAudioPaths()).isEmpty());
    EXPECT_EQ(sync(dao.getTrackCount()), 1);
}

// --- Queries ------------------------------------------------------------------------------

class DaoQueries : public LibraryDbTest {
protected:
    // The later expectations count on these seven titles and four albums. Wheels mixes two discs
    // with a title lacking a track number, Arrival has no disc number, and Lone has neither artist
    // nor album and so ends up in an album of its own name with an empty artist. The "%" in "a%c"
    // is part of the title, which matters for the pattern search.
    void SetUp() override {
        sync(dao.persistAudios({
            title({u"/m/t10"_s, u"track 10"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, 2, 1, 1968}),
            title({u"/m/t2"_s, u"Track 2"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, 1, 1, 1968}),
            title({u"/m/d2"_s, u"Disc two"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, 1, 2, 1968}),
            title({u"/m/nt"_s, u"No track"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, std::nullopt, 1}),
            title({u"/m/abc"_s, u"abc"_s, u"abba"_s, u"Arrival"_s, u"Pop"_s, 1, std::nullopt, 1976}),
            title({u"/m/axc"_s, u"a%c"_s, u"Beatles"_s, u"Abbey Road"_s, u"Rock"_s, 1}),
            title({u"/m/lone"_s, u"Lone"_s, std::nullopt, std::nullopt, std::nullopt}),
        }));
    }
    // Name and artist must match a stored album exactly, letter case included. With no match there
    // is nothing to dereference, so call this only for albums the test has stored.
    qint64 album(const QString& name, const QString& artist) {
        return *sync(dao.findAlbumIdForArtistAndAlbum(name, artist));
    }
};

TEST_F(DaoQueries, ListsInTheirOrders) {
    // Titles sort without regard to case and with numbers by value: "Track 2" precedes "track 10",
    // and "a%c" precedes "abc" because "%" sorts before letters.
    EXPECT_EQ(titlesOf(sync(dao.findAllTracks())),
              (QStringList{u"a%c"_s, u"abc"_s, u"Disc two"_s, u"Lone"_s, u"No track"_s, u"Track 2"_s,
                           u"track 10"_s}));
    // No disc number first, then disc, then track (missing first).
    EXPECT_EQ(titlesOf(sync(dao.loadAlbum(album(u"Wheels"_s, u"cream"_s)))),
              (QStringList{u"No track"_s, u"Track 2"_s, u"track 10"_s, u"Disc two"_s}));
    EXPECT_EQ(sync(dao.findAllArtists()), (QStringList{u"abba"_s, u"Beatles"_s, u"cream"_s}));
    EXPECT_EQ(sync(dao.findAllGenres()), (QStringList{u"Pop"_s, u"Rock"_s}));
    // Albums are ordered by name. Lone is listed as well, under the empty artist it was stored
    // with.
    EXPECT_EQ(sync(dao.findAllAlbumIDs()),
              (QList<qint64>{album(u"Abbey Road"_s, u"Beatles"_s), album(u"Arrival"_s, u"abba"_s),
                             album(u"Lone"_s, u""_s), album(u"Wheels"_s, u"cream"_s)}));
    EXPECT_EQ(sync(dao.findAlbumIDsOfArtist(u"cream"_s)), QList<qint64>{album(u"Wheels"_s, u"cream"_s)});
    // Looking up by artist is case-sensitive, unlike sorting and searching, so "Cream" does not
    // find "cream".
    EXPECT_EQ(sync(dao.findAlbumIDsOfArtist(u"Cream"_s)), QList<qint64>{});
    auto rock = sync(dao.findAlbumIDsOfGenre(u"Rock"_s));
    // The order of a genre's albums is left open here, so the ids are sorted first. Wheels then
    // leads because its titles were imported before those of Abbey Road.
    std::sort(rock.begin(), rock.end());
    EXPECT_EQ(rock, (QList<qint64>{album(u"Wheels"_s, u"cream"_s), album(u"Abbey Road"_s, u"Beatles"_s)}));
    EXPECT_EQ(sync(dao.findAlbumName(album(u"Arrival"_s, u"abba"_s))), u"Arrival"_s);
    EXPECT_EQ(sync(dao.findArtistOfAlbum(album(u"Arrival"_s, u"abba"_s))), u"abba"_s);
    EXPECT_FALSE(sync(dao.findAlbumName(999)));
    EXPECT_FALSE(sync(dao.findAlbumIdForArtistAndAlbum(u"Arrival"_s, u"ABBA"_s)));
    // The id found by path is the path itself, not the row number that findAllTrackIds() returns.
    // An unknown path and a missing one both give no id.
    EXPECT_EQ(sync(dao.findTrackIdByPath(u"/m/abc"_s)), u"/m/abc"_s);
    EXPECT_FALSE(sync(dao.findTrackIdByPath(u"/m/none"_s)));
    EXPECT_FALSE(sync(dao.findTrackIdByPath(std::nullopt)));
}

// The titles tab holds ids and fetches pages of rows by id: the same order and the same
// records as the whole list, by id lookup (a page) and by one read of all (a whole queue).
TEST_F(DaoQueries, TitleIdsFollowTheListOrderAndFetchTheSameRecords) {
    // Joins the compared fields into one text, with "-" or -1 for a missing value, so that two
    // records can be compared and a mismatch can be read in the test output. An id without a row
    // becomes "none".
    auto describe = [](const std::optional<Audio>& a) {
        if (!a) return u"none"_s;
        return QStringList{*a->path(), a->title().value_or(u"-"_s), a->artist().value_or(u"-"_s),
                           a->album().value_or(u"-"_s), QString::number(a->albumDbId().value_or(-1)),
                           a->genre().value_or(u"-"_s), QString::number(a->trackNumber().value_or(-1))}
            .join(u'|');
    };
    const QList<Audio> all = sync(dao.findAllTracks());
    const QList<qint64> ids = sync(dao.findAllTrackIds());
    ASSERT_EQ(ids.size(), all.size());
    // A page out of order with an id that is not stored.
    const QList<qint64> page{ids[3], 99999, ids[0]};
    QStringList fetched;
    for (const auto& a : sync(dao.findTracksByIds(page))) fetched << describe(a);
    // The answer has one entry per requested id in the requested order, with an empty one for the
    // unknown id. A caller can therefore match rows to ids by position.
    EXPECT_EQ(fetched, (QStringList{describe(all[3]), u"none"_s, describe(all[0])}));
    EXPECT_TRUE(sync(dao.findTracksByIds({})).isEmpty());

    // Past the size looked up by id: the whole list, repeated, with the missing id among it.
    QList<qint64> many;
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        for (qsizetype k = 0; k < ids.size(); ++k) {
            many << ids[k];
            expected << describe(all[k]);
        }
    // The missing id goes to the same position in both lists, making 100 * 7 + 1 = 701 entries. If
    // it were dropped or moved to the end, the entries from there on would no longer line up.
    many.insert(1, -5);
    expected.insert(1, u"none"_s);
    QStringList big;
    for (const auto& a : sync(dao.findTracksByIds(many))) big << describe(a);
    EXPECT_EQ(big, expected);
}

TEST_F(DaoQueries, TitlesOfAnArtistByFilter) {
    sync(dao.persistAudios({title({u"/m/z"_s, u"Alpha"_s, u"cream"_s, u"Album Z"_s, u"Rock"_s, 9, 1, 1960})}));
    // Without a filter the titles come album by album, so Alpha from "Album Z" precedes everything
    // on Wheels in spite of its track number 9. Within an album the order is disc, then track,
    // with a missing track number first.
    EXPECT_EQ(titlesOf(sync(dao.loadTitlesOfArtist(u"cream"_s))),
              (QStringList{u"Alpha"_s, u"No track"_s, u"Track 2"_s, u"track 10"_s, u"Disc two"_s}));
    EXPECT_EQ(titlesOf(sync(dao.loadTitlesOfArtist(u"cream"_s, AudioFilter::title))),
              (QStringList{u"Alpha"_s, u"Disc two"_s, u"No track"_s, u"Track 2"_s, u"track 10"_s}));
    // Both checks look only at the first title. "No track" is on disc 1 without a track number,
    // and it is also the only one of this artist's titles without a year, so it leads in either
    // order, even ahead of Alpha from 1960.
    EXPECT_EQ(titlesOf(sync(dao.loadTitlesOfArtist(u"cream"_s, AudioFilter::discAndTrack))).first(), u"No track"_s);
    EXPECT_EQ(titlesOf(sync(dao.loadTitlesOfArtist(u"cream"_s, AudioFilter::year))).first(), u"No track"_s);
    // An empty artist name finds nothing, although Lone is a title without an artist.
    EXPECT_TRUE(sync(dao.loadTitlesOfArtist(u""_s)).isEmpty());
}

TEST_F(DaoQueries, MapsJoinedRowsToAudios) {
    const Audio a = sync(dao.loadAlbum(album(u"Arrival"_s, u"abba"_s))).first();
    EXPECT_EQ(a.path(), u"/m/abc"_s);
    EXPECT_EQ(a.audioType(), AudioType::local);
    EXPECT_EQ(a.artist(), u"abba"_s);
    EXPECT_EQ(a.albumArtist(), u"abba"_s);
    EXPECT_EQ(a.album(), u"Arrival"_s);
    EXPECT_EQ(a.albumDbId(), album(u"Arrival"_s, u"abba"_s));
    EXPECT_EQ(a.genre(), u"Pop"_s);
    EXPECT_EQ(a.year(), 1976);
    EXPECT_EQ(a.durationMs(), 1000.0);

    // A title whose album row is gone has no album.
    sync(db->run([](SqlConnection& c) { c.execute(u"DELETE FROM album_table WHERE name = 'Arrival'"_s); }));
    const QList<Audio> all = sync(dao.findAllTracks());
    const auto abc = std::find_if(all.begin(), all.end(), [](const Audio& x) { return x.path() == u"/m/abc"_s; });
    EXPECT_FALSE(abc->album());
    EXPECT_FALSE(abc->albumDbId());
    EXPECT_EQ(abc->artist(), u"abba"_s);
}

TEST_F(DaoQueries, SearchesWithTheTextAsAPattern) {
    sync(dao.applyPlaylistChange({.id = u"rock hits"_s, .action = PlaylistAction::create}));
    struct Case {
        QString query;
        QStringList titles, artists, genres, playlists;
        int albums;
    };
    // The text may match anywhere in a name, with "_" standing for one character and "%" for any
    // number of them. "a_c" therefore finds "abc" and "a%c", while "a%c" also finds "track 10",
    // where "a" is directly followed by "c". An empty text matches everything, including the album
    // made for Lone.
    const Case cases[] = {
        {u"ROCK"_s, {}, {}, {u"Rock"_s}, {u"rock hits"_s}, 0},
        {u"a_c"_s, {u"abc"_s, u"a%c"_s}, {}, {}, {}, 0},
        {u"a%c"_s, {u"abc"_s, u"a%c"_s, u"track 10"_s, u"Track 2"_s, u"No track"_s}, {}, {}, {}, 0},
        {u"ABB"_s, {}, {u"abba"_s}, {}, {}, 1},
        {u"'; DROP TABLE track_table; --"_s, {}, {}, {}, {}, 0},
        {u""_s, {u"track 10"_s, u"Track 2"_s, u"Disc two"_s, u"No track"_s, u"abc"_s, u"a%c"_s, u"Lone"_s},
         {u"cream"_s, u"abba"_s, u"Beatles"_s}, {u"Rock"_s, u"Pop"_s}, {u"rock hits"_s}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const LocalSearchResult r = sync(dao.search(c.query));
        QStringList titles = titlesOf(r.titles), artists = r.artists, genres = r.genres;
        // Titles, artists and genres are compared as sets, so their order is not checked. Albums
        // come back as ids and are only counted.
        EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()), QSet<QString>(c.titles.begin(), c.titles.end()));
        EXPECT_EQ(QSet<QString>(artists.begin(), artists.end()), QSet<QString>(c.artists.begin(), c.artists.end()));
        EXPECT_EQ(QSet<QString>(genres.begin(), genres.end()), QSet<QString>(c.genres.begin(), c.genres.end()));
        EXPECT_EQ(r.playlists, c.playlists);
        EXPECT_EQ(r.albums.size(), c.albums);
    }
    // All seven titles are still stored, so the case with the quote and the SQL words was taken as
    // text to look for and not run as a statement.
    EXPECT_EQ(sync(dao.getTrackCount()), 7);
}

// Capitals beyond ASCII: both the text and the names are fully case-folded, in each of the
// five lists. Full folding makes "ß" and "ss" one.
TEST_F(LibraryDbTest, SearchFoldsUnicodeCaseInEveryList) {
    const QStringList names{u"ärger im Paradies"_s, u"Die Ärzte"_s, u"ÉLAN VITAL"_s, u"Σοφια"_s,
                            u"STRASSE DER LIEDER"_s, u"Straßenmusik"_s, u"Plain"_s};
    for (int i = 0; i < names.size(); ++i) {
        const QString& n = names[i];
        // Each name serves as title, artist, album and genre of one file, and as a playlist name
        // below. One expected list per case is thus enough for all five result lists.
        sync(dao.persistAudios({title({u"/m/%1"_s.arg(i), n, n, n, n})}));
        sync(dao.applyPlaylistChange({.id = n, .action = PlaylistAction::create}));
    }
    struct Case {
        QString query;
        QStringList found;
    };
    // Folding turns both "straße" and "STRASSE" into "strasse", which is also how the folded
    // "Straßenmusik" begins, so either spelling finds both names.
    const Case cases[] = {
        {u"Ärger"_s, {u"ärger im Paradies"_s}},
        {u"ÄRZTE"_s, {u"Die Ärzte"_s}},
        {u"élan"_s, {u"ÉLAN VITAL"_s}},
        {u"ΣΟΦΙΑ"_s, {u"Σοφια"_s}},
        {u"straße"_s, {u"STRASSE DER LIEDER"_s, u"Straßenmusik"_s}},
        {u"STRASSE"_s, {u"STRASSE DER LIEDER"_s, u"Straßenmusik"_s}},
        {u"ärzte"_s, {u"Die Ärzte"_s}},
        {u"Ä_ZTE"_s, {u"Die Ärzte"_s}},  // "_" and "%" stay wildcards
        {u"É%VITAL"_s, {u"ÉLAN VITAL"_s}},
        {u"arzte"_s, {}},  // folding keeps accents
    };
    // The result order is not checked here, so both sides are sorted. Unlike a comparison of sets,
    // this still notices a name that is found twice.
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const LocalSearchResult r = sync(dao.search(c.query));
        QStringList albums;
        // Album results are ids, so each is turned back into its name. An id without an album adds
        // "?", which makes the comparison fail instead of stopping the test.
        for (qint64 id : r.albums) albums.append(sync(dao.findAlbumName(id)).value_or(u"?"_s));
        EXPECT_EQ(sorted(titlesOf(r.titles)), sorted(c.found));
        EXPECT_EQ(sorted(r.artists), sorted(c.found));
        EXPECT_EQ(sorted(albums), sorted(c.found));
        EXPECT_EQ(sorted(r.genres), sorted(c.found));
        EXPECT_EQ(sorted(r.playlists), sorted(c.found));
    }
}

// --- Playlists, likes, pins ---------------------------------------------------------------

class DaoPlaylists : public LibraryDbTest {
protected:
    // Only a, b and c are put into the library; d stays out, so a test can see whether a change
    // imports a file it does not know. None of them names an album, so each gets one called after
    // its title with an empty artist.
    Audio a = title({u"/a"_s}), b = title({u"/b"_s}), c = title({u"/c"_s}), d = title({u"/d"_s});

    void SetUp() override { sync(dao.persistAudios({a, b, c})); }

    QStringList playlist(const QString& name) {
        const auto audios = sync(dao.findPlaylistById(name));
        return audios ? pathsOf(*audios) : QStringList{u"<none>"_s};
    }
    // When a change is refused, the exception comes out of this call, so tests can wrap it in
    // EXPECT_THROW.
    void change(PlaylistChange ch) { sync(dao.applyPlaylistChange(std::move(ch))); }
};

TEST_F(DaoPlaylists, ActionsTable) {
    using A = PlaylistAction;
    // A station has a URL but no path, and playlist entries are stored by path.
    const Audio station({.url = u"http://radio"_s, .audioType = AudioType::radio, .uuid = u"u"_s});
    struct Case {
        const char* name;
        QList<Audio> before;  // the playlist "p" is created with these first
        PlaylistChange change;
        QStringList expected;
    };
    // addTo leaves out titles the playlist already has and repeats within the change: b, c, c
    // added to a, b gives a, b, c. create and replaceWith keep repeats, so d, d stays two entries.
    // Moves count the new index before the item is taken out, which makes 3 the last valid one for
    // three titles; a bad or missing index changes nothing.
    const Case cases[] = {
        {"add all present: no change", {a, b}, {.id = u"p"_s, .audios = QList<Audio>{b, a}, .action = A::addTo}, {u"/a"_s, u"/b"_s}},
        {"add one new among present", {a, b}, {.id = u"p"_s, .audios = QList<Audio>{b, c, c}, .action = A::addTo}, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"add a file not in the library imports it", {a}, {.id = u"p"_s, .audios = QList<Audio>{d}, .action = A::addTo}, {u"/a"_s, u"/d"_s}},
        {"add skips stations", {a}, {.id = u"p"_s, .audios = QList<Audio>{station}, .action = A::addTo}, {u"/a"_s}},
        {"remove first occurrence only", {a, b, a}, {.id = u"p"_s, .audios = QList<Audio>{a}, .action = A::removeFrom}, {u"/b"_s, u"/a"_s}},
        {"remove absent: no change", {a}, {.id = u"p"_s, .audios = QList<Audio>{c}, .action = A::removeFrom}, {u"/a"_s}},
        {"replace with empty keeps the playlist", {a, b}, {.id = u"p"_s, .audios = QList<Audio>{}, .action = A::replaceWith}, {}},
        {"replace keeps order and repeats", {a}, {.id = u"p"_s, .audios = QList<Audio>{c, a, c}, .action = A::replaceWith}, {u"/c"_s, u"/a"_s, u"/c"_s}},
        {"move 0 to 3 puts the first last", {a, b, c}, {.id = u"p"_s, .action = A::moveWithin, .oldIndex = 0, .newIndex = 3}, {u"/b"_s, u"/c"_s, u"/a"_s}},
        {"move to 4 is out of range", {a, b, c}, {.id = u"p"_s, .action = A::moveWithin, .oldIndex = 0, .newIndex = 4}, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"move without an index", {a, b, c}, {.id = u"p"_s, .action = A::moveWithin, .oldIndex = 0}, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"rename to the same name", {a}, {.id = u"p"_s, .action = A::updateName, .newName = u"p"_s}, {u"/a"_s}},
        {"delete", {a}, {.id = u"p"_s, .action = A::delete_}, {u"<none>"_s}},
        {"actions on a missing playlist do nothing", {}, {.id = u"q"_s, .audios = QList<Audio>{a}, .action = A::addTo}, {u"<none>"_s}},
        {"create empty", {}, {.id = u"q"_s, .action = A::create}, {}},
        {"create twice the same new file", {}, {.id = u"q"_s, .audios = QList<Audio>{d, d}, .action = A::create}, {u"/d"_s, u"/d"_s}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Each case needs empty tables, because creating "p" again would be refused as a name
        // already in use. Wiping also removes the titles, so they are imported anew.
        sync(dao.wipeAllLocalAudioTables());
        sync(dao.persistAudios({a, b, c}));
        change({.id = u"p"_s, .audios = cs.before, .action = A::create});
        change(cs.change);
        EXPECT_EQ(playlist(cs.change.id), cs.expected);
    }
    // A file named twice in one create is one library title.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM track_table WHERE path = '/d'"_s), QStringList{u"1"_s});
}

TEST_F(DaoPlaylists, RefusesNamesThatCannotBeOpened) {
    change({.id = u"mine"_s, .audios = QList<Audio>{a}, .action = PlaylistAction::create});
    change({.id = u"other"_s, .action = PlaylistAction::create});
    // The titles have no album of their own, so the albums to look up are named "a" and "b" and
    // have an empty artist.
    const qint64 pinned = *sync(dao.findAlbumIdForArtistAndAlbum(u"a"_s, u""_s));
    sync(dao.updateAlbumPinned(pinned, true));
    const qint64 unpinned = *sync(dao.findAlbumIdForArtistAndAlbum(u"b"_s, u""_s));

    // The number of a pinned album is refused as a playlist name, while that of an unpinned one is
    // accepted further down. Blank names and names in use are refused too.
    QStringList refused{u""_s, u"   "_s, u"other"_s, QString::number(pinned)};
    refused += LocalAudioDao::reservedPageIds();
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(change({.id = u"mine"_s, .action = PlaylistAction::updateName, .newName = name}),
                     PlaylistNameException);
        if (name != u"other"_s) {
            // The refused create brings along d, which is not in the library, so the check after
            // the loop can tell whether any part of it was stored.
            EXPECT_THROW(change({.id = name, .audios = QList<Audio>{d}, .action = PlaylistAction::create}),
                         PlaylistNameException);
        }
    }
    // Nothing changed, not even the import of the refused create.
    EXPECT_EQ(sync(dao.findAllPlaylistIDs()), (QStringList{u"mine"_s, u"other"_s}));
    EXPECT_FALSE(sync(dao.findTrackIdByPath(u"/d"_s)));
    EXPECT_THROW(change({.id = u"other"_s, .action = PlaylistAction::create}), PlaylistNameException);

    // Other names work, keeping the entries and the external-source flag.
    change({.id = u"ext"_s, .action = PlaylistAction::create, .fromExternalSource = true});
    change({.id = u"ext"_s, .action = PlaylistAction::updateName, .newName = QString::number(unpinned)});
    change({.id = u"mine"_s, .action = PlaylistAction::updateName, .newName = u"Mine 2"_s});
    EXPECT_EQ(playlist(u"Mine 2"_s), QStringList{u"/a"_s});
    // Sorting by id shows that a rename keeps the row: "Mine 2" is still first, and the playlist
    // created last keeps its flag of 1 under its new name.
    EXPECT_EQ(rows(u"SELECT name, from_external_source FROM playlist_table ORDER BY id"_s),
              (QStringList{u"Mine 2|0"_s, u"other|0"_s, QString::number(unpinned) + u"|1"_s}));
}

TEST_F(DaoPlaylists, MovesKeepTheSlotsOfMissingTitles) {
    change({.id = u"p"_s, .audios = QList<Audio>{a, b, c}, .action = PlaylistAction::create});
    sync(dao.replaceLibrary({a, c}));  // b is gone for now
    // The indices count visible titles only. With /b missing the list reads /a, /c, so index 1
    // means /c even though it is the third stored entry.
    change({.id = u"p"_s, .action = PlaylistAction::moveWithin, .oldIndex = 1, .newIndex = 0});
    EXPECT_EQ(playlist(u"p"_s), (QStringList{u"/c"_s, u"/a"_s}));
    sync(dao.replaceLibrary({a, b, c}));
    // The move swapped /a and /c between the first and third stored places and left /b in the
    // second, so it reappears in the middle.
    EXPECT_EQ(playlist(u"p"_s), (QStringList{u"/c"_s, u"/b"_s, u"/a"_s}));
}

TEST_F(DaoPlaylists, LikedTitlesAreLikedOnce) {
    const PlaylistChange like{.id = u"likedAudios"_s, .audios = QList<Audio>{a, b, b}, .action = PlaylistAction::addTo};
    // Overlapping changes, as two like buttons pressed at once.
    auto first = startFuture(dao.applyLikedChange(like));
    auto second = startFuture(dao.applyLikedChange(like));
    sync(toTask(first));
    sync(toTask(second));
    EXPECT_EQ(rows(u"SELECT track_id FROM liked_track_table ORDER BY id"_s), (QStringList{u"/a"_s, u"/b"_s}));

    // The id "x" shows that applyLikedChange() works on the likes whatever id it is given. The
    // unknown file d is imported on the way, as otherwise it could not be listed among the liked
    // titles.
    sync(dao.applyLikedChange({.id = u"x"_s, .audios = QList<Audio>{c, d}, .action = PlaylistAction::addTo}));
    EXPECT_EQ(pathsOf(sync(dao.findLikedAudios())), (QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}));
    // For likes replaceWith does not clear the others: /a leaves its first place and goes to the
    // end, and the rest stay liked.
    sync(dao.applyLikedChange({.id = u"x"_s, .audios = QList<Audio>{a}, .action = PlaylistAction::replaceWith}));
    EXPECT_EQ(pathsOf(sync(dao.findLikedAudios())), (QStringList{u"/b"_s, u"/c"_s, u"/d"_s, u"/a"_s}));
    // Moves within the likes go through the playlist change with the id "likedAudios". Taking
    // index 3 to 0 brings /a back to the front.
    change({.id = u"likedAudios"_s, .action = PlaylistAction::moveWithin, .oldIndex = 3, .newIndex = 0});
    EXPECT_EQ(pathsOf(sync(dao.findLikedAudios())), (QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}));
    sync(dao.applyLikedChange({.id = u"x"_s, .audios = QList<Audio>{b, d}, .action = PlaylistAction::removeFrom}));
    EXPECT_EQ(sync(dao.findLikedAudioPaths()), (QSet<QString>{u"/a"_s, u"/c"_s}));
}

TEST_F(DaoPlaylists, PinsToggle) {
    const qint64 id = *sync(dao.findAlbumIdForArtistAndAlbum(u"b"_s, u""_s));
    // Toggling returns the list of all pinned albums after the change, so no second query is
    // needed to see the new state.
    EXPECT_EQ(sync(dao.togglePinAlbum(id)), QList<qint64>{id});
    EXPECT_TRUE(sync(dao.isAlbumPinned(id)));
    EXPECT_EQ(sync(dao.togglePinAlbum(id)), QList<qint64>{});
    // An id without an album pins nothing and creates no row: the table still holds just the three
    // albums of a, b and c.
    EXPECT_EQ(sync(dao.togglePinAlbum(12345)), QList<qint64>{});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_table"_s), QStringList{u"3"_s});
}

}  // namespace
