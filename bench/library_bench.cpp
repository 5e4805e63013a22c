// The library on big inputs. Scanning generated folders of 5,000 and 20,000 tagged files:
// listing plus tag reading (all cores) and the import, next to a bare TagLib loop over the
// same files on one core and on all cores. Then the queries of a 50,000-title library, each
// stating its result size: the full title list (as records, and as the titles tab's ids, a page
// of them and the whole list by id), an artist's titles, an album's titles, searches (one
// matching most titles), the first load's count.
//
//   build/bench/library_bench                      (everything; the 20,000 folder takes a while)
//   build/bench/library_bench --benchmark_filter=Query
#include "common/persistence/database.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_scanner.h"
#include "platform/async.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"
#include "support/synthetic_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The queried library: 50,000 titles (a tenth in a smoke run); its middle album and that
// album's artist.
const int kLibraryTitles = benchSize(50000);
// Titles come ten to an album, so this is the album halfway through: 50,000 titles make 5,000
// albums and the middle one is 2500. At five albums an artist, its artist is 2500 / 5 = 500.
const int kMiddleAlbum = kLibraryTitles / 20;

// --- Generated folders ----------------------------------------------------------------------

bool encode(const QString& out, const QStringList& codec) {
    // The input is a generated one-second tone, so no audio file has to be supplied. The -y option
    // overwrites without asking; a prompt would leave the process waiting for an answer.
    QStringList args = {u"-v"_s,
                        u"error"_s,
                        u"-y"_s,
                        u"-f"_s,
                        u"lavfi"_s,
                        u"-i"_s,
                        u"sine=frequency=440:duration=1"_s};
    // The codec options stand after the input and before the output name, because ffmpeg applies
    // options to the file that follows them.
    args += codec;
    args.append(out);
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, args);
    // False covers a program that did not start, one that ran longer than 60 seconds and one that
    // reported an error.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// The standard string holds UTF-8, and TagLib would read it as Latin-1 unless told otherwise.
TagLib::String text(const QString& s) {
    return TagLib::String(s.toStdString(), TagLib::String::UTF8);
}

// The temporary directory owns everything on disk. The root is the folder that gets scanned, and
// the file list gives the expected count.
struct Folder {
    QTemporaryDir dir;
    QString root;
    QStringList files;
};

// `count` files, half MP3 (ID3v2) and half FLAC (Vorbis comment), in artist/album folders:
// 10 titles an album, 10 albums an artist, each file with its own tags. Made once per size.
Folder& folder(int count) {
    // The folders stay until the process ends, so every scan benchmark of the same size reuses one
    // set. Holding them by pointer keeps a returned reference valid when another size is added.
    static std::map<int, std::unique_ptr<Folder>> made;
    auto& slot = made[count];
    if (slot) return *slot;
    slot = std::make_unique<Folder>();
    Folder& f = *slot;
    const QString mp3 = f.dir.filePath(u"source.mp3"_s), flac = f.dir.filePath(u"source.flac"_s);
    // Only these two files are encoded; all the others are copies with new tags, which is much
    // quicker than encoding thousands. Without them there is nothing to measure, so a failure ends
    // the process.
    if (!encode(mp3, {u"-c:a"_s, u"libmp3lame"_s}) || !encode(flac, {u"-c:a"_s, u"flac"_s})) {
        std::fprintf(stderr, "ffmpeg could not make the bench files\n");
        std::abort();
    }
    // The music goes into a subfolder so that a scan does not find the two source files and report
    // two too many.
    f.root = f.dir.filePath(u"music"_s);
    std::fprintf(stderr, "Generating %d files...\n", count);
    for (int i = 0; i < count; ++i) {
        // For file 1234 the album is 123 and the artist 12. The track number is 5 and the even
        // index makes it an MP3, so the path ends in "Artist 12/Album 123/05 Title 1234.mp3".
        const int album = i / 10, artist = album / 10;
        const QString dir = f.root + u"/Artist %1/Album %2"_s.arg(artist).arg(album);
        // Copying a file does not create its folder, so the first title of each album does it for
        // the other nine.
        if (i % 10 == 0) QDir().mkpath(dir);
        const bool isFlac = i % 2;
        const QString path = dir + u"/%1 Title %2%3"_s.arg(i % 10 + 1, 2, 10, QChar(u'0'))
                                       .arg(i)
                                       .arg(isFlac ? u".flac"_s : u".mp3"_s);
        QFile::copy(isFlac ? flac : mp3, path);
        // Passing false skips reading the audio properties, which writing tags does not need.
        TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
        TagLib::PropertyMap props;
        props.replace("TITLE", text(u"Title %1"_s.arg(i)));
        props.replace("ARTIST", text(u"Artist %1"_s.arg(artist)));
        props.replace("ALBUM", text(u"Album %1"_s.arg(album)));
        // Genres and years repeat after 60 artists. Artist 75 gets "Genre 15" and the year 1975.
        props.replace("GENRE", text(u"Genre %1"_s.arg(artist % 60)));
        props.replace("TRACKNUMBER", text(QString::number(i % 10 + 1)));
        props.replace("DATE", text(QString::number(1960 + artist % 60)));
        // This only changes the tags in memory; the save below writes them to the file.
        ref.file()->setProperties(props);
        ref.save();
        f.files.append(path);
    }
    return f;
}

// The least work TagLib can do for a title, its tag, property map and duration, as the reference
// for the scanner's figures.
void readBare(const QString& path) {
    TagLib::FileRef ref(QFile::encodeName(path).constData(), true,
                        TagLib::AudioProperties::Average);
    // A file that TagLib cannot open has no tag to ask for, so it is passed over.
    if (ref.isNull()) return;
    benchmark::DoNotOptimize(ref.tag()->title().size());
    benchmark::DoNotOptimize(ref.file()->properties().size());
    benchmark::DoNotOptimize(ref.audioProperties()->lengthInMilliseconds());
}

// --- Scan -----------------------------------------------------------------------------------

void BM_Scan_BareTagLibOneCore(benchmark::State& state) {
    // The folder is generated, or fetched if already made, before the loop, so its cost is not
    // timed. The other scan benchmarks do the same.
    const Folder& f = folder(int(state.range(0)));
    for (auto _ : state) {
        for (const QString& path : f.files) readBare(path);
    }
    state.SetItemsProcessed(state.iterations() * f.files.size());
}

void BM_Scan_BareTagLibAllCores(benchmark::State& state) {
    const Folder& f = folder(int(state.range(0)));
    const int threads = QThread::idealThreadCount();
    for (auto _ : state) {
        // The threads share one counter, and each fetch hands an index to exactly one of them. A
        // thread that gets quick files simply takes more, and each stops once its index reaches
        // the file count.
        std::atomic<qsizetype> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            // The lambda holds references to the counter and the file list, so the threads must be
            // joined before the counter goes out of scope at the end of the round.
            pool.emplace_back([&] {
                for (qsizetype i; (i = next.fetch_add(1)) < f.files.size();) readBare(f.files[i]);
            });
        }
        for (auto& t : pool) t.join();
    }
    state.SetItemsProcessed(state.iterations() * f.files.size());
    state.counters["threads"] = threads;
}

void BM_Scan_ListingOnly(benchmark::State& state) {
    const Folder& f = folder(int(state.range(0)));
    for (auto _ : state) {
        const MediaFilesListing listing = LocalAudioScanner().readMediaFilesFromDirectory(f.root);
        // A listing that misses or adds files would give a meaningless time, so the count is
        // compared with the generated set.
        if (listing.files.size() != f.files.size()) state.SkipWithError("wrong listing");
    }
    state.SetItemsProcessed(state.iterations() * f.files.size());
}

void BM_Scan_ListingAndTags(benchmark::State& state) {
    const Folder& f = folder(int(state.range(0)));
    for (auto _ : state) {
        const LocalAudioScanResult r = LocalAudioScanner().readAudiosFromDirectory(f.root);
        if (r.audios.size() != f.files.size()) state.SkipWithError("wrong scan");
    }
    state.SetItemsProcessed(state.iterations() * f.files.size());
}

DatabaseConfig configIn(const QString& dir) {
    DatabaseConfig config;
    config.supportDir = dir;
    return config;
}

void BM_Scan_Import(benchmark::State& state) {
    const Folder& f = folder(int(state.range(0)));
    // The tags are read once, before timing, so the rounds measure the database work alone.
    const QList<Audio> audios = LocalAudioScanner().readAudiosFromDirectory(f.root).audios;
    QTemporaryDir dir;
    // The database is declared after its temporary folder and is therefore released before the
    // folder is removed.
    auto db = std::make_shared<Database>(configIn(dir.path()));
    LibraryImportDao dao(db);
    for (auto _ : state) {
        awaitSync(dao.replaceLibrary(audios));  // empties and refills, as a rescan does
    }
    state.SetItemsProcessed(state.iterations() * audios.size());
}

// --- Queries on 50,000 titles -----------------------------------------------------------------

struct BigLibrary;
std::unique_ptr<BigLibrary>& bigLibrarySlot();

// The members are released from the bottom up: the query object, this reference to the database,
// then the folder. The album field holds the database id of the middle album, for the album query.
struct BigLibrary {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::unique_ptr<LibraryQueryDao> dao;
    qint64 album = 0;
};

// 50,000 titles, 5,000 albums, 1,000 artists, 60 genres (records only, no files).
std::unique_ptr<BigLibrary>& bigLibrarySlot() {
    // A function hands out the slot so that main can empty it. Left to static destruction, the
    // library would outlive the application object.
    static std::unique_ptr<BigLibrary> slot;
    return slot;
}

BigLibrary& bigLibrary() {
    std::unique_ptr<BigLibrary>& lib = bigLibrarySlot();
    if (lib) return *lib;
    // The library is filled on first use and put into the slot only when it is complete. Later
    // benchmarks, and repeated calls of the same one, find it ready.
    lib = [] {
        auto l = std::make_unique<BigLibrary>();
        l->db = std::make_shared<Database>(configIn(l->dir.path()));
        l->dao = std::make_unique<LibraryQueryDao>(l->db);
        QList<Audio> audios;
        audios.reserve(kLibraryTitles);
        for (int i = 0; i < kLibraryTitles; ++i) {
            // Every tenth title is then renamed: number 20 becomes "Überschrift 1 of album 2".
            // Both the capitals search and the expected count of the "title" search depend on this
            // share.
            AudioData d = SyntheticLibrary::title(i);
            // One title in ten with a non-ASCII name, for the search's case folding.
            if (i % 10 == 0) d.title = u"Überschrift %1 of album %2"_s.arg(i % 10 + 1).arg(i / 10);
            audios.append(Audio(std::move(d)));
        }
        awaitSync(LibraryImportDao(l->db).persistAudios(audios));
        // The id is assigned by the database, so it is looked up by name. The result is
        // dereferenced at once: the album and artist names built here must match those of the
        // synthetic titles.
        l->album = *awaitSync(l->dao->findAlbumIdForArtistAndAlbum(
            u"Album %1"_s.arg(kMiddleAlbum), u"Artist %1"_s.arg(kMiddleAlbum / 5)));
        return l;
    }();
    return *lib;
}

void BM_Query_TrackCount(benchmark::State& state) {
    LibraryImportDao dao(bigLibrary().db);
    for (auto _ : state) benchmark::DoNotOptimize(awaitSync(dao.getTrackCount()));
}

void BM_Query_AllTitles(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state) {
        // The list is not const because it is emptied below while the timer is paused.
        QList<Audio> all = awaitSync(dao.findAllTracks());
        if (all.size() != kLibraryTitles) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(all.size());
        // Freeing the list is the caller's cost, not the query's.
        state.PauseTiming();
        all = {};
        state.ResumeTiming();
    }
}

// What the titles tab loads in place of the records: the ids in title order.
void BM_Query_AllTitleIds(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state) {
        const QList<qint64> ids = awaitSync(dao.findAllTrackIds());
        if (ids.size() != kLibraryTitles) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(ids.size());
    }
}

// One page of the titles tab's rows, from the middle of the list.
void BM_Query_TitlePageById(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    // The ids are fetched once, before timing. In the full library these are the 64 at positions
    // 25,000 to 25,063.
    const QList<qint64> ids = awaitSync(dao.findAllTrackIds()).mid(kLibraryTitles / 2, 64);
    for (auto _ : state) {
        const auto page = awaitSync(dao.findTracksByIds(ids));
        // The size alone does not show that the rows were found, so the last entry must also hold
        // a title.
        if (page.size() != 64 || !page.last()) state.SkipWithError("wrong page");
        state.counters["result_titles"] = double(page.size());
    }
}

// The queue of a title played from the titles tab: every title, in list order, by id.
void BM_Query_WholeListById(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    // Only the lookup by id is measured; fetching the ids has its own benchmark.
    const QList<qint64> ids = awaitSync(dao.findAllTrackIds());
    for (auto _ : state) {
        auto all = awaitSync(dao.findTracksByIds(ids));
        if (all.size() != kLibraryTitles || !all.last()) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(all.size());
        state.PauseTiming();
        all = {};
        state.ResumeTiming();
    }
}

void BM_Query_ArtistTitles(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state) {
        const QList<Audio> titles =
            awaitSync(dao.loadTitlesOfArtist(u"Artist %1"_s.arg(kMiddleAlbum / 5)));
        // Five albums of ten titles each, whatever the size of the library.
        if (titles.size() != 50) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(titles.size());
    }
}

void BM_Query_AlbumTitles(benchmark::State& state) {
    BigLibrary& lib = bigLibrary();
    for (auto _ : state) {
        // Uses the id found when the library was filled, so the lookup by name is not part of this
        // figure.
        const QList<Audio> titles = awaitSync(lib.dao->loadAlbum(lib.album));
        if (titles.size() != 10) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(titles.size());
    }
}

void BM_Query_Search(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state) {
        // Among the renamed titles of the full library, those of albums 25, 250 to 259 and 2500 to
        // 2599 contain this text, 111 in all. The result sizes are reported rather than checked.
        const LocalSearchResult r = awaitSync(dao.search(u"album 25"_s));
        state.counters["result_titles"] = double(r.titleIds.size());
        state.counters["result_albums"] = double(r.albums.size());
    }
}

// A search that matches most titles: "title" is in 45,000 of the 50,000.
void BM_Query_SearchMostTitles(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state) {
        const LocalSearchResult r = awaitSync(dao.search(u"title"_s));
        // The renamed tenth does not contain the word, which leaves nine tenths. Multiplying
        // before dividing keeps the result exact: 50,000 * 9 / 10 is 45,000.
        if (r.titleIds.size() != kLibraryTitles * 9 / 10) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(r.titleIds.size());
    }
}

// Capitals beyond ASCII: 5,000 of the titles match "ÜBERSCHRIFT".
void BM_Query_SearchUnicodeCapitals(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state) {
        // The stored names begin with "Ü" followed by small letters, so a match needs the case of
        // both the ASCII and the non-ASCII letters to be ignored.
        const LocalSearchResult r = awaitSync(dao.search(u"ÜBERSCHRIFT"_s));
        if (r.titleIds.size() != kLibraryTitles / 10) state.SkipWithError("wrong size");
        state.counters["result_titles"] = double(r.titleIds.size());
    }
}

// The same five statements as search, with SQLite's ASCII-only lower() in place of the
// full case folding: what the folding costs.
void BM_Query_SearchAsciiLowerReference(benchmark::State& state) {
    BigLibrary& lib = bigLibrary();
    for (auto _ : state) {
        // All five statements run inside one call on the database's connection, and only the row
        // count comes back to the waiting thread.
        const qsizetype n = awaitSync(lib.db->run([](SqlConnection& c) {
            // The pattern is already in lower case, as only the column side goes through lower().
            // The percent signs let the text stand anywhere in the name.
            const QString pattern = u"%album 25%"_s;
            qsizetype rows = 0;
            for (const char16_t* sql :
                 {u"SELECT t.path, t.name, t.duration_ms, t.track_number, t.disc_number, "
                  u"t.disc_total, t.year, "
                  u"t.lyrics, ar.name, al.name, al.id, g.name FROM track_table t"
                  u" LEFT JOIN album_table al ON al.id = t.album LEFT JOIN artist_table ar ON "
                  u"ar.name = t.artist"
                  u" LEFT JOIN genre_table g ON g.name = t.genre WHERE lower(t.name) LIKE ?",
                  u"SELECT name FROM artist_table WHERE lower(name) LIKE ?",
                  u"SELECT id FROM album_table WHERE lower(name) LIKE ?",
                  u"SELECT name FROM genre_table WHERE lower(name) LIKE ?",
                  u"SELECT name FROM playlist_table WHERE lower(name) LIKE ?"}) {
                // Rows are counted without reading their columns, so no records are built here.
                c.query(QString::fromUtf16(sql), {pattern}, [&](SqlStatement&) { ++rows; });
            }
            return rows;
        }));
        benchmark::DoNotOptimize(n);
    }
}

void BM_Query_AllAlbumIds(benchmark::State& state) {
    LibraryQueryDao& dao = *bigLibrary().dao;
    for (auto _ : state)
        state.counters["result_albums"] = double(awaitSync(dao.findAllAlbumIDs()).size());
}

}  // namespace

// The argument is the file count that the benchmark reads as its range. Real time is used because
// much of the measured work runs on other threads, which the calling thread's CPU time would miss.
// One round is enough for the slow single-core loop.
BENCHMARK(BM_Scan_BareTagLibOneCore)
    ->Arg(benchSize(5000))
    ->Arg(benchSize(20000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_Scan_BareTagLibAllCores)
    ->Arg(benchSize(5000))
    ->Arg(benchSize(20000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_Scan_ListingOnly)
    ->Arg(benchSize(5000))
    ->Arg(benchSize(20000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_Scan_ListingAndTags)
    ->Arg(benchSize(5000))
    ->Arg(benchSize(20000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_Scan_Import)
    ->Arg(benchSize(5000))
    ->Arg(benchSize(20000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
// The query benchmarks set no number of iterations, so the benchmark library repeats each until
// its timing is steady. The kept library makes those repeats cheap.
BENCHMARK(BM_Query_TrackCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_AllTitles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_AllTitleIds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_TitlePageById)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_WholeListById)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_ArtistTitles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_AlbumTitles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_Search)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_SearchMostTitles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_SearchUnicodeCapitals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_SearchAsciiLowerReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Query_AllAlbumIds)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The result is held back so that the library can be closed before main returns and the
    // application object is destroyed.
    const int result = runBenchmarks(argc, argv);
    // The database thread must stop while the application still delivers its events.
    bigLibrarySlot().reset();
    return result;
}
