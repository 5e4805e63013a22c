// Reading the tags of 1,000 files: Audio::local against a bare TagLib loop over the same
// files, so the cost of building records shows next to TagLib's own reading.
#include "common/data/audio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The temporary folder is removed with this object, so the paths in `files` are valid only while
// it lives.
struct Library {
    QTemporaryDir dir;
    QStringList files;
};

// Encodes a three-second tone with a fixed set of tags into `out`. `extra` picks the codec and
// must stay ahead of the output path, because ffmpeg applies options to the file that follows
// them.
bool encode(const QString& out, const QStringList& extra) {
    QStringList args = {u"-v"_s,
                        u"error"_s,
                        u"-y"_s,
                        u"-f"_s,
                        u"lavfi"_s,
                        u"-i"_s,
                        u"sine=frequency=440:duration=3"_s,
                        u"-metadata"_s,
                        u"title=Bench Title"_s,
                        u"-metadata"_s,
                        u"artist=Bench Artist"_s,
                        u"-metadata"_s,
                        u"album=Bench Album"_s,
                        u"-metadata"_s,
                        u"genre=Rock"_s,
                        u"-metadata"_s,
                        u"date=1999"_s,
                        u"-metadata"_s,
                        u"track=3/12"_s};
    args += extra;
    args.append(out);
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, args);
    // Also false when ffmpeg cannot be started or needs more than 60 seconds.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// 500 MP3 (ID3v2) and 500 FLAC (Vorbis comment) copies, made once per run.
Library& library() {
    // Built by whichever benchmark asks first. Both ask before their timing loop, so the encoding
    // and copying are not measured.
    static std::unique_ptr<Library> lib = [] {
        auto l = std::make_unique<Library>();
        const QString mp3 = l->dir.filePath(u"source.mp3"_s);
        const QString flac = l->dir.filePath(u"source.flac"_s);
        if (!encode(mp3, {u"-c:a"_s, u"libmp3lame"_s, u"-id3v2_version"_s, u"3"_s}) ||
            !encode(flac, {u"-c:a"_s, u"flac"_s})) {
            std::fprintf(stderr, "ffmpeg could not make the bench files\n");
            std::abort();
        }
        // Even numbers are MP3 and odd ones FLAC, so the formats alternate: t0000.mp3, t0001.flac,
        // t0002.mp3.
        for (int i = 0; i < 1000; ++i) {
            const QString& source = i % 2 ? flac : mp3;
            const QString copy = l->dir.filePath(
                u"t%1%2"_s.arg(i, 4, 10, QChar(u'0')).arg(i % 2 ? u".flac"_s : u".mp3"_s));
            QFile::copy(source, copy);
            l->files.append(copy);
        }
        return l;
    }();
    return *lib;
}

void BM_TagLibBareRead(benchmark::State& state) {
    const QStringList& files = library().files;
    for (auto _ : state) {
        for (const QString& path : files) {
            TagLib::FileRef ref(QFile::encodeName(path).constData(), true,
                                TagLib::AudioProperties::Average);
            // A file TagLib cannot open gives a null ref, which has no tag to read.
            if (ref.isNull()) continue;
            // DoNotOptimize keeps the compiler from dropping reads whose results are not used.
            benchmark::DoNotOptimize(ref.tag()->title().size());
            benchmark::DoNotOptimize(ref.tag()->artist().size());
            benchmark::DoNotOptimize(ref.file()->properties().size());
            benchmark::DoNotOptimize(ref.audioProperties()->lengthInMilliseconds());
        }
    }
    // One iteration reads the whole list, so the items per second are files per second.
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_TagLibBareRead)->Unit(benchmark::kMillisecond);

// The argument switches getImage. encode() adds no picture to the files, so the run with 1 does
// not show the cost of loading an embedded cover.
void BM_AudioLocal(benchmark::State& state) {
    const QStringList& files = library().files;
    AudioLocalOptions options;
    options.getImage = state.range(0) != 0;
    for (auto _ : state) {
        for (const QString& path : files) {
            Audio a = Audio::local(path, options);
            benchmark::DoNotOptimize(a.title());
        }
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}
// Registers two runs, getImage:0 and getImage:1.
BENCHMARK(BM_AudioLocal)->Arg(0)->Arg(1)->ArgName("getImage")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
