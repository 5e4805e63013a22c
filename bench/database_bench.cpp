// The library's bulk paths: 50,000 titles imported in one transaction, then read back
// through the standard track join. Run on demand: build/bench/database_bench
#include "common/persistence/database.h"
#include "platform/async.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const int kTracks = benchSize(50'000);

// Albums go in before the tracks because a track refers to its album by the id that insert
// returned; artists and genres are matched by name. As 4000 is a multiple of 500, a track and its
// album name the same artist: track 4001 gets album 1, and both get artist 1.
void fill(SqlConnection& c) {
    for (int a = 0; a < 500; ++a) c.insert(ArtistTableCompanion::insert(u"Artist %1"_s.arg(a)));
    for (int g = 0; g < 40; ++g) c.insert(GenreTableCompanion::insert(u"Genre %1"_s.arg(g)));
    QList<qint64> albums;
    for (int al = 0; al < 4000; ++al)
        albums << c.insert(
            AlbumTableCompanion::insert(u"Album %1"_s.arg(al), u"Artist %1"_s.arg(al % 500)));
    for (int i = 0; i < kTracks; ++i) {
        auto t = TrackTableCompanion::insert(u"Title %1"_s.arg(i),
                                             u"/music/%1/%2.flac"_s.arg(i % 4000).arg(i));
        t.album = albums[i % 4000];
        t.artist = u"Artist %1"_s.arg(i % 500);
        t.albumArtist = *t.artist;
        t.genre = u"Genre %1"_s.arg(i % 40);
        t.trackNumber = i % 20 + 1;
        t.discNumber = 1;
        t.durationMs = 200000.0 + i;
        t.year = 1970 + i % 50;
        c.insert(t);
    }
}

// The order of the column groups must match the order in which BM_ReadTracksThroughStandardJoin
// reads them. The outer joins keep tracks without an album, artist or genre, which is why those
// are optional in Joined.
QString standardJoin() {
    return u"SELECT "_s + TrackTable::info.selectColumns() + u", "_s +
           AlbumTable::info.selectColumns() + u", "_s + ArtistTable::info.selectColumns() +
           u", "_s + GenreTable::info.selectColumns() +
           u" FROM track_table LEFT OUTER JOIN album_table ON album_table.id = track_table.album"
           " LEFT OUTER JOIN artist_table ON artist_table.name = track_table.artist"
           " LEFT OUTER JOIN genre_table ON genre_table.name = track_table.genre"_s;
}

struct Joined {
    TrackTableData track;
    std::optional<AlbumTableData> album;
    std::optional<ArtistTableData> artist;
    std::optional<GenreTableData> genre;
};

void BM_InsertTracksInOneBatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the database, so the database is destroyed first and its folder is
        // removed after it.
        QTemporaryDir dir;
        DatabaseConfig config;
        config.supportDir = dir.path();
        Database db(config);
        awaitSync(db.run([](SqlConnection&) {}));  // created and migrated outside the timing
        state.ResumeTiming();
        awaitSync(db.transaction([](SqlConnection& c) { fill(c); }));
    }
    // kIsRate divides the total by the elapsed time: 10 iterations of 50,000 tracks count as
    // 500,000 rows. With UseRealTime that is wall-clock time, which includes any waiting in
    // awaitSync().
    state.counters["rows/s"] =
        benchmark::Counter(double(kTracks) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertTracksInOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The database is filled once, before the loop, so only the query and the building of the records
// are timed.
void BM_ReadTracksThroughStandardJoin(benchmark::State& state) {
    QTemporaryDir dir;
    DatabaseConfig config;
    config.supportDir = dir.path();
    Database db(config);
    awaitSync(db.transaction([](SqlConnection& c) { fill(c); }));
    for (auto _ : state) {
        const auto rows = awaitSync(db.run([](SqlConnection& c) {
            QList<Joined> out;
            out.reserve(kTracks);
            c.query(standardJoin(), {}, [&](SqlStatement& st) {
                int col = 0;
                // The reads share `col`, so they must run in column order. Braces guarantee
                // evaluation from left to right; the arguments of a function call would not.
                Joined j{TrackTableData::read(st, col), readOptional<AlbumTableData>(st, col),
                         readOptional<ArtistTableData>(st, col),
                         readOptional<GenreTableData>(st, col)};
                out.append(std::move(j));
            });
            return out;
        }));
        // fill() gives each album id, artist name and genre name one row, so the joins neither
        // multiply nor drop tracks.
        if (rows.size() != kTracks) state.SkipWithError("wrong row count");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kTracks) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTracksThroughStandardJoin)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
