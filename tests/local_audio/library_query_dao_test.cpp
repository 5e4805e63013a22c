/*
 * Checks what the query side of the library returns: the natural order of titles, the lists and
 * lookups, and the search. The order tests need no database; they hold the fast index sort against
 * a plain stable sort built from the pairwise compare or from the keys. The query tests import a
 * few titles first and read them back through the DAOs. Long lists are handled as ids in list
 * order, from which the records are fetched in a second step, so some tests check that both steps
 * agree.
 */
#include "library_test_util.h"

#include "common/util/natural_order.h"
#include "l10n/localization_scope.h"
#include "local_audio/data/local_audio_view_x.h"
#include "local_audio/persistence/library_tag_dao.h"

#include <algorithm>
#include <numeric>

namespace {

// --- Natural order ------------------------------------------------------------------------

TEST(NaturalOrder, ComparesCaseInsensitivelyWithNumbersByValue) {
    struct Case {
        QString a, b;
        int expected;
    };
    // Digit runs compare by value, so "a01" equals "a1", and "10" comes after "9a" before the
    // letter is looked at. Against other characters a run keeps the place of the digits: "/" is
    // just below "0" and ":" just above "9", which gives the order "a/", "a1", "a:". A zero still
    // counts as content and puts "a0" after "a".
    const Case cases[] = {
        {u"Track 2"_s, u"track 10"_s, -1},
        {u"abc"_s, u"ABC"_s, 0},
        {u"a"_s, u"ab"_s, -1},
        {u"a9"_s, u"a10"_s, -1},
        {u"a01"_s, u"a1"_s, 0},
        {u"a0"_s, u"a"_s, 1},
        {u"x100y"_s, u"x99z"_s, 1},
        {u"a1b"_s, u"a1"_s, 1},
        {u"1"_s, u"a"_s, -1},
        {u"a1"_s, u"a/"_s, 1},
        {u"a1"_s, u"a:"_s, -1},
        {u""_s, u""_s, 0},
        {u"\u00C9cole"_s, u"\u00E9cole"_s, 0},
        {u"b"_s, u"a10"_s, 1},
        {u"10"_s, u"9a"_s, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NaturalOrder::compareCaseInsensitive(c.a, c.b), c.expected)
            << c.a.toStdString() << " vs " << c.b.toStdString();
        // Swapping the sides must flip the sign, which a sort relies on.
        EXPECT_EQ(NaturalOrder::compareCaseInsensitive(c.b, c.a), -c.expected);
    }
}

// The byte keys and their eight-byte prefixes must order exactly like the pairwise compare,
// across letter case, non-ASCII text, digit runs, prefixes and long shared beginnings.
TEST(NaturalOrder, SortedIndicesAgreeWithThePairwiseCompareAndKeepTies) {
    // Some texts are equal to the compare, such as "track 2" and "Track 2" or "a01" and "a1", and
    // show whether ties stay in place. "Title 10 of album 3" and "Title 10 of album 12" share
    // their first 18 characters, so an eight-byte prefix cannot tell them apart and the full key
    // must decide.
    const std::vector<QString> texts{
        u"Track 10"_s,
        u"track 2"_s,
        u"Track 2"_s,
        u"a"_s,
        u""_s,
        u"ab"_s,
        u"a\u0100"_s,
        u"\u00C9cole"_s,
        u"\u00E9cole"_s,
        u"ecole"_s,
        u"Z"_s,
        u"z1"_s,
        u"a01"_s,
        u"a1"_s,
        u"Title 9 of album 12"_s,
        u"Title 10 of album 3"_s,
        u"Title 10 of album 12"_s,
        u"\u0130stanbul"_s,
        u"istanbul"_s,
        u"1"_s,
        u"\U0001F600"_s,
        u"a/"_s,
        u"a:"_s,
    };
    const std::vector<qsizetype> order = NaturalOrder::sortedIndices(texts);
    ASSERT_EQ(order.size(), texts.size());
    std::vector<qsizetype> expected(texts.size());
    // Starts from the indices in input order, which the stable sort keeps for equal texts: index 1
    // ("track 2") stays before index 2 ("Track 2").
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
        return NaturalOrder::compareCaseInsensitive(texts[size_t(a)], texts[size_t(b)]) < 0;
    });
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(NaturalOrder::sortedIndices({}).empty());
}

// Large lists are keyed and sorted in chunks on several threads and merged.
TEST(NaturalOrder, ALargeListSortsLikeTheKeysWithTiesInTheirOrder) {
    std::vector<QString> texts;
    // The letter repeats every 5 texts, the number every 1013 and the "x" every 3, so from index
    // 15195 on the whole texts repeat. The list therefore has many ties, whose order a merge of
    // chunks could break. The largest product is about 317 million, well within an int.
    for (int i = 0; i < 40000; ++i)
        texts.push_back(u"%1 Title %2%3"_s.arg(QChar(u"aBcÄé"_s.at(i % 5)))
                            .arg((i * 7919) % 1013)
                            .arg(i % 3 ? u""_s : u"x"_s));
    std::vector<QString> keys;
    for (const QString& t : texts) keys.push_back(NaturalOrder::sortKey(t));
    std::vector<qsizetype> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 0);
    // The expected order uses the keys alone, so the large sort is checked against keyLess and not
    // against the pairwise compare.
    std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
        return NaturalOrder::keyLess(keys[size_t(a)], keys[size_t(b)]);
    });
    EXPECT_EQ(NaturalOrder::sortedIndices(texts), expected);
}

TEST(LocalAudioView, TabLabelsInOrder) {
    LocalizationScope english(QStringList{u"en"_s});
    QStringList labels;
    for (auto v : {LocalAudioView::titles, LocalAudioView::artists, LocalAudioView::albums,
                   LocalAudioView::genres, LocalAudioView::playlists})
        labels.append(LocalAudioViewX::localize(v, AppLocalizations::of()));
    EXPECT_EQ(labels,
              (QStringList{u"Titles"_s, u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s}));
}

// --- Queries ------------------------------------------------------------------------------

class DaoQueries : public LibraryDbTest {
protected:
    // The last three values are track, disc and year. The four titles of Wheels cover two discs
    // and a missing track number and year; abc has no disc, and Lone has nothing but a title,
    // which gives it an album of its own with an empty artist. "a%c" is there for the pattern
    // search.
    void SetUp() override {
        sync(importer.persistAudios({
            title({u"/m/t10"_s, u"track 10"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, 2, 1, 1968}),
            title({u"/m/t2"_s, u"Track 2"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, 1, 1, 1968}),
            title({u"/m/d2"_s, u"Disc two"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, 1, 2, 1968}),
            title({u"/m/nt"_s, u"No track"_s, u"cream"_s, u"Wheels"_s, u"Rock"_s, std::nullopt, 1}),
            title(
                {u"/m/abc"_s, u"abc"_s, u"abba"_s, u"Arrival"_s, u"Pop"_s, 1, std::nullopt, 1976}),
            title({u"/m/axc"_s, u"a%c"_s, u"Beatles"_s, u"Abbey Road"_s, u"Rock"_s, 1}),
            title({u"/m/lone"_s, u"Lone"_s, std::nullopt, std::nullopt, std::nullopt}),
        }));
    }
    qint64 album(const QString& name, const QString& artist) {
        return *sync(queries.findAlbumIdForArtistAndAlbum(name, artist));
    }
};

TEST_F(DaoQueries, ListsInTheirOrders) {
    EXPECT_EQ(titlesOf(sync(queries.findAllTracks())),
              (QStringList{u"a%c"_s, u"abc"_s, u"Disc two"_s, u"Lone"_s, u"No track"_s,
                           u"Track 2"_s, u"track 10"_s}));
    // No disc number first, then disc, then track (missing first).
    EXPECT_EQ(titlesOf(sync(queries.loadAlbum(album(u"Wheels"_s, u"cream"_s)))),
              (QStringList{u"No track"_s, u"Track 2"_s, u"track 10"_s, u"Disc two"_s}));
    EXPECT_EQ(sync(queries.findAllArtists()), (QStringList{u"abba"_s, u"Beatles"_s, u"cream"_s}));
    EXPECT_EQ(sync(queries.findAllGenres()), (QStringList{u"Pop"_s, u"Rock"_s}));
    // Albums go by their names, not by artist: Lone has an empty artist and would otherwise come
    // first.
    EXPECT_EQ(sync(queries.findAllAlbumIDs()),
              (QList<qint64>{album(u"Abbey Road"_s, u"Beatles"_s), album(u"Arrival"_s, u"abba"_s),
                             album(u"Lone"_s, u""_s), album(u"Wheels"_s, u"cream"_s)}));
    EXPECT_EQ(sync(queries.findAlbumIDsOfArtist(u"cream"_s)),
              QList<qint64>{album(u"Wheels"_s, u"cream"_s)});
    // Names are looked up with exact case, although the lists ignore it for sorting.
    EXPECT_EQ(sync(queries.findAlbumIDsOfArtist(u"Cream"_s)), QList<qint64>{});
    auto rock = sync(queries.findAlbumIDsOfGenre(u"Rock"_s));
    // The order of a genre's albums is left open here, so the ids are sorted; Wheels was imported
    // first and has the lower id.
    std::sort(rock.begin(), rock.end());
    EXPECT_EQ(rock, (QList<qint64>{album(u"Wheels"_s, u"cream"_s),
                                   album(u"Abbey Road"_s, u"Beatles"_s)}));
    EXPECT_EQ(sync(queries.findAlbumName(album(u"Arrival"_s, u"abba"_s))), u"Arrival"_s);
    EXPECT_EQ(sync(queries.findArtistOfAlbum(album(u"Arrival"_s, u"abba"_s))), u"abba"_s);
    EXPECT_FALSE(sync(queries.findAlbumName(999)));
    EXPECT_FALSE(sync(queries.findAlbumIdForArtistAndAlbum(u"Arrival"_s, u"ABBA"_s)));
    EXPECT_EQ(sync(queries.findTrackIdByPath(u"/m/abc"_s)), u"/m/abc"_s);
    EXPECT_FALSE(sync(queries.findTrackIdByPath(u"/m/none"_s)));
    EXPECT_FALSE(sync(queries.findTrackIdByPath(std::nullopt)));
}

// A grid's cells ask for their rows one by one while it paints: what is asked in one turn is
// read with one query per kind, and each caller still gets its own answer.
TEST_F(DaoQueries, TheReadsOfOneTurnShareAQueryAndEachGetsItsOwnRow) {
    const qint64 wheels = album(u"Wheels"_s, u"cream"_s);
    const qint64 arrival = album(u"Arrival"_s, u"abba"_s);
    sync(albumArt.addAlbumCover(wheels, "wheels-art", u"image/png"_s));
    const qsizetype before = statements.all().size();

    // The seven reads are started together and awaited only afterwards; waiting for one before
    // asking for the next would put them in separate turns. "cream" and "Cream" share a query and
    // must still get different answers.
    auto cream = queries.findAlbumIDsOfArtist(u"cream"_s);
    auto abba = queries.findAlbumIDsOfArtist(u"abba"_s);
    auto unknown = queries.findAlbumIDsOfArtist(u"Cream"_s);
    auto wheelsName = queries.findAlbumName(wheels);
    auto goneName = queries.findAlbumName(999);
    auto wheelsArt = albumArt.getAlbumCover(wheels);
    auto arrivalArt = albumArt.getAlbumCover(arrival);
    EXPECT_EQ(sync(std::move(cream)), QList<qint64>{wheels});
    EXPECT_EQ(sync(std::move(abba)), QList<qint64>{arrival});
    EXPECT_EQ(sync(std::move(unknown)), QList<qint64>{});
    EXPECT_EQ(sync(std::move(wheelsName)), u"Wheels"_s);
    EXPECT_EQ(sync(std::move(goneName)), std::nullopt);
    EXPECT_EQ(sync(std::move(wheelsArt)), QByteArray("wheels-art"));
    EXPECT_EQ(sync(std::move(arrivalArt)), std::nullopt);
    // One statement each for the albums of artists, the album names and the covers.
    EXPECT_EQ(statements.all().size() - before, 3)
        << statements.all().mid(before).join(u'\n').toStdString();
}

// The titles tab holds ids and fetches pages of rows by id: the same order and the same
// records as the whole list, by id lookup (a page) and by one read of all (a whole queue).
TEST_F(DaoQueries, TitleIdsFollowTheListOrderAndFetchTheSameRecords) {
    // Flattens a record into one line with a mark for missing values, so that records can be
    // compared and a difference is readable. An id without a row becomes "none".
    auto describe = [](const std::optional<Audio>& a) {
        if (!a) return u"none"_s;
        return QStringList{*a->path(),
                           a->title().value_or(u"-"_s),
                           a->artist().value_or(u"-"_s),
                           a->album().value_or(u"-"_s),
                           QString::number(a->albumDbId().value_or(-1)),
                           a->genre().value_or(u"-"_s),
                           QString::number(a->trackNumber().value_or(-1))}
            .join(u'|');
    };
    const QList<Audio> all = sync(queries.findAllTracks());
    const QList<qint64> ids = sync(queries.findAllTrackIds());
    ASSERT_EQ(ids.size(), all.size());
    // A page out of order with an id that is not stored.
    const QList<qint64> page{ids[3], 99999, ids[0]};
    // Answers come in the order asked, with an empty entry for the unknown id, so a caller can
    // match them by position.
    QStringList fetched;
    for (const auto& a : sync(queries.findTracksByIds(page))) fetched << describe(a);
    EXPECT_EQ(fetched, (QStringList{describe(all[3]), u"none"_s, describe(all[0])}));
    EXPECT_TRUE(sync(queries.findTracksByIds({})).isEmpty());

    // Past the size looked up by id: the whole list, repeated, with the missing id among it.
    QList<qint64> many;
    QStringList expected;
    // The 7 titles times 100 make 700 ids, plus one unknown, and each needs its own entry although
    // the rows repeat.
    for (int i = 0; i < 100; ++i)
        for (qsizetype k = 0; k < ids.size(); ++k) {
            many << ids[k];
            expected << describe(all[k]);
        }
    many.insert(1, -5);
    expected.insert(1, u"none"_s);
    QStringList big;
    for (const auto& a : sync(queries.findTracksByIds(many))) big << describe(a);
    EXPECT_EQ(big, expected);
}

TEST_F(DaoQueries, TitlesOfAnArtistByFilter) {
    // Alpha is made to move between the orders: its album sorts before Wheels, its track 9 comes
    // late on disc 1, and its year 1960 is the oldest.
    sync(importer.persistAudios(
        {title({u"/m/z"_s, u"Alpha"_s, u"cream"_s, u"Album Z"_s, u"Rock"_s, 9, 1, 1960})}));
    EXPECT_EQ(titlesOf(sync(queries.loadTitlesOfArtist(u"cream"_s))),
              (QStringList{u"Alpha"_s, u"No track"_s, u"Track 2"_s, u"track 10"_s, u"Disc two"_s}));
    EXPECT_EQ(titlesOf(sync(queries.loadTitlesOfArtist(u"cream"_s, AudioFilter::title))),
              (QStringList{u"Alpha"_s, u"Disc two"_s, u"No track"_s, u"Track 2"_s, u"track 10"_s}));
    // No track and Alpha are both on disc 1, and a missing track number comes before 9. The year
    // works alike: no year comes before 1960.
    EXPECT_EQ(
        titlesOf(sync(queries.loadTitlesOfArtist(u"cream"_s, AudioFilter::discAndTrack))).first(),
        u"No track"_s);
    EXPECT_EQ(titlesOf(sync(queries.loadTitlesOfArtist(u"cream"_s, AudioFilter::year))).first(),
              u"No track"_s);
    // The filters without an order of their own list by album, as the default does.
    for (AudioFilter filter : {AudioFilter::artist, AudioFilter::genre})
        EXPECT_EQ(titlesOf(sync(queries.loadTitlesOfArtist(u"cream"_s, filter))),
                  titlesOf(sync(queries.loadTitlesOfArtist(u"cream"_s))));
    // Lone has no artist, but asking for an empty name does not find it.
    EXPECT_TRUE(sync(queries.loadTitlesOfArtist(u""_s)).isEmpty());
}

TEST_F(DaoQueries, MapsJoinedRowsToAudios) {
    const Audio a = sync(queries.loadAlbum(album(u"Arrival"_s, u"abba"_s))).first();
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
    sync(db->run(
        [](SqlConnection& c) { c.execute(u"DELETE FROM album_table WHERE name = 'Arrival'"_s); }));
    // The title row itself stays. Its album is read through a join, so name and id are both gone,
    // while the artist is kept with the title and remains.
    const QList<Audio> all = sync(queries.findAllTracks());
    const auto abc = std::find_if(all.begin(), all.end(),
                                  [](const Audio& x) { return x.path() == u"/m/abc"_s; });
    EXPECT_FALSE(abc->album());
    EXPECT_FALSE(abc->albumDbId());
    EXPECT_EQ(abc->artist(), u"abba"_s);
}

TEST_F(DaoQueries, SearchesWithTheTextAsAPattern) {
    sync(collections.applyPlaylistChange({.id = u"rock hits"_s, .action = PlaylistAction::create}));
    struct Case {
        QString query;
        QStringList titles, artists, genres, playlists;
        int albums;
    };
    // "_" stands for one character and "%" for a run of them, possibly empty. So "a_c" finds "abc"
    // but not "track 10", where a and c are neighbours, and "a%c" finds both. An empty text
    // matches everything, including the four albums, and quotes in the text stay plain characters.
    const Case cases[] = {
        {u"ROCK"_s, {}, {}, {u"Rock"_s}, {u"rock hits"_s}, 0},
        {u"a_c"_s, {u"abc"_s, u"a%c"_s}, {}, {}, {}, 0},
        {u"a%c"_s, {u"abc"_s, u"a%c"_s, u"track 10"_s, u"Track 2"_s, u"No track"_s}, {}, {}, {}, 0},
        {u"ABB"_s, {}, {u"abba"_s}, {}, {}, 1},
        {u"'; DROP TABLE track_table; --"_s, {}, {}, {}, {}, 0},
        {u""_s,
         {u"track 10"_s, u"Track 2"_s, u"Disc two"_s, u"No track"_s, u"abc"_s, u"a%c"_s, u"Lone"_s},
         {u"cream"_s, u"abba"_s, u"Beatles"_s},
         {u"Rock"_s, u"Pop"_s},
         {u"rock hits"_s},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const LocalSearchResult r = sync(queries.search(c.query));
        QStringList titles = titlesOf(found(r.titleIds)), artists = r.artists, genres = r.genres;
        EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()),
                  QSet<QString>(c.titles.begin(), c.titles.end()));
        EXPECT_EQ(QSet<QString>(artists.begin(), artists.end()),
                  QSet<QString>(c.artists.begin(), c.artists.end()));
        EXPECT_EQ(QSet<QString>(genres.begin(), genres.end()),
                  QSet<QString>(c.genres.begin(), c.genres.end()));
        EXPECT_EQ(r.playlists, c.playlists);
        EXPECT_EQ(r.albums.size(), c.albums);
    }
    // The titles are still there: the case with SQL in it was only searched for.
    EXPECT_EQ(sync(importer.getTrackCount()), 7);
}

// Capitals beyond ASCII: both the text and the names are fully case-folded, in each of the
// five lists. Full folding makes "ß" and "ss" one.
TEST_F(LibraryDbTest, SearchFoldsUnicodeCaseInEveryList) {
    // Each name is used as title, artist, album, genre and playlist at once, so one expected list
    // serves the five results.
    const QStringList names{u"ärger im Paradies"_s,  u"Die Ärzte"_s,    u"ÉLAN VITAL"_s, u"Σοφια"_s,
                            u"STRASSE DER LIEDER"_s, u"Straßenmusik"_s, u"Plain"_s};
    for (int i = 0; i < names.size(); ++i) {
        const QString& n = names[i];
        sync(importer.persistAudios({title({u"/m/%1"_s.arg(i), n, n, n, n})}));
        sync(collections.applyPlaylistChange({.id = n, .action = PlaylistAction::create}));
    }
    struct Case {
        QString query;
        QStringList found;
    };
    // Both sides are folded before they are matched: "straße" becomes "strasse" and is found in
    // "strasse der lieder" and in "strassenmusik", which was stored with "ß".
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
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const LocalSearchResult r = sync(queries.search(c.query));
        QStringList albums;
        // Albums come as ids, so each is turned into its name; an id without a row would show as
        // "?" and fail the comparison.
        for (qint64 id : r.albums) albums.append(sync(queries.findAlbumName(id)).value_or(u"?"_s));
        EXPECT_EQ(sorted(titlesOf(found(r.titleIds))), sorted(c.found));
        EXPECT_EQ(sorted(r.artists), sorted(c.found));
        EXPECT_EQ(sorted(albums), sorted(c.found));
        EXPECT_EQ(sorted(r.genres), sorted(c.found));
        EXPECT_EQ(sorted(r.playlists), sorted(c.found));
    }
}

}  // namespace

namespace {

// The titles tab's order and the search's folded names are stored with the titles: an import
// and a tag edit keep them, so the order never needs sorting again and a renamed title is
// found by its new name only.
TEST_F(LibraryDbTest, TheStoredOrderAndFoldedNamesFollowImportsAndTagEdits) {
    LibraryTagDao tags(db);
    sync(
        importer.persistAudios({title({u"/m/a"_s, u"Track 10"_s}), title({u"/m/b"_s, u"track 2"_s}),
                                title({u"/m/c"_s, u"Zebra"_s})}));
    EXPECT_EQ(titlesOf(found(sync(queries.findAllTrackIds()))),
              (QStringList{u"track 2"_s, u"Track 10"_s, u"Zebra"_s}));

    sync(tags.updateSingleTrackInDb(title({u"/m/c"_s, u"Zebra"_s}),
                                    TagChanges{.title = u"STRASSE 1"_s}));
    sync(
        importer.persistAudios({title({u"/m/d"_s, u"track 1"_s}), title({u"/m/e"_s, u"Äpfel"_s})}));
    // Accents are kept in the order, so "Äpfel" comes after the plain letters and not next to "a".
    const QStringList expected{u"STRASSE 1"_s, u"track 1"_s, u"track 2"_s, u"Track 10"_s,
                               u"Äpfel"_s};
    EXPECT_EQ(titlesOf(found(sync(queries.findAllTrackIds()))), expected);
    // The same order as sorting the titles themselves.
    EXPECT_EQ(titlesOf(sync(queries.findAllTracks())), expected);

    struct Case {
        QString query;
        QStringList titles;
    };
    // The old name is no longer found, and "TRACK 1" also matches "Track 10" as a part of it. The
    // lists are compared in order, and "Track 10" was imported first.
    const Case cases[] = {
        {u"zebra"_s, {}},
        {u"straße"_s, {u"STRASSE 1"_s}},
        {u"ÄPFEL"_s, {u"Äpfel"_s}},
        {u"TRACK 1"_s, {u"Track 10"_s, u"track 1"_s}},  // table order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(titlesOf(found(sync(queries.search(c.query)).titleIds)), c.titles);
    }
}

}  // namespace
