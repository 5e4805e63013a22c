// The add-titles field of a playlist page over a 50,000-title library: the time of one
// keystroke (the options filtered from the whole library and handed to the field's pop-up),
// typing an artist's name and the start of a title one character at a time, and the time of
// preparing the options when the library changes and when the playlist changes. Target: a
// keystroke within one frame (16 ms).
//
//   build/release/bench/add_titles_bench [--benchmark_filter=...]
#include "common/view/auto_complete/auto_complete_field.h"
#include "l10n/localization_scope.h"
#include "local_audio/data/playlist_add_audio_options.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const int kAddTitlesLibrary = benchSize(50000);
constexpr int kAddTitlesPlaylist = 500;

// 2,500 artists of 20 titles each, as a library sorted by title would hold them.
const QList<Audio>& addTitlesLibrary() {
    static const QList<Audio> library = [] {
        QList<Audio> audios;
        audios.reserve(kAddTitlesLibrary);
        for (int i = 0; i < kAddTitlesLibrary; ++i) {
            audios.append(Audio(AudioData{
                .path = u"/music/%1/%2.flac"_s.arg(i % 2500).arg(i),
                .title = u"Title number %1 of the album"_s.arg(i),
                .artist = u"Artist %1"_s.arg(i % 2500),
            }));
        }
        return audios;
    }();
    return library;
}

QList<Audio> addTitlesPlaylist() {
    return addTitlesLibrary().mid(0, kAddTitlesPlaylist);
}

// Once per change of the library (the field's first showing, a rescan).
void BM_AddTitlesPrepareLibrary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PlaylistAddAudioOptions::prepare(addTitlesLibrary()));
}
BENCHMARK(BM_AddTitlesPrepareLibrary)->Unit(benchmark::kMillisecond);

// Once per change of the playlist (each chosen title).
void BM_AddTitlesPlaylistChanged(benchmark::State& state) {
    const auto prepared = PlaylistAddAudioOptions::prepare(addTitlesLibrary());
    const QList<Audio> playlist = addTitlesPlaylist();
    for (auto _ : state) {
        PlaylistAddAudioOptions options(prepared, playlist);
        benchmark::DoNotOptimize(options);
    }
}
BENCHMARK(BM_AddTitlesPlaylistChanged)->Unit(benchmark::kMillisecond);

// One keystroke as the field handles it: the text changes, the options are built again and
// the pop-up's model is replaced. Each iteration types the whole text, so the figure is the
// mean over its keystrokes; the first (one letter) matches nearly everything.
void BM_AddTitlesPerKeystroke(benchmark::State& state) {
    const PlaylistAddAudioOptions options(addTitlesLibrary(), addTitlesPlaylist());
    QList<int> shown;
    AutoCompleteField field([&](const QString& typed) { return options.rows(typed, &shown); });
    const QString text = state.range(0) == 0 ? u"artist 1234 title number 3"_s : u"zzz"_s;
    qint64 totalNs = 0;
    qint64 slowestNs = 0;
    qint64 keystrokes = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (int length = 0; length <= text.size(); ++length) {
            // The last one empties the field: every title is offered again.
            const QString typed = length == text.size() ? QString() : text.left(length + 1);
            timer.start();
            field.lineEdit()->setText(typed);
            field.refresh();
            const qint64 ns = timer.nsecsElapsed();
            totalNs += ns;
            slowestNs = std::max(slowestNs, ns);
            ++keystrokes;
        }
    }
    state.counters["keystroke_ms"] = double(totalNs) / double(keystrokes) / 1e6;
    state.counters["slowest_ms"] = double(slowestNs) / 1e6;
    state.counters["options_left"] = double(shown.size());
}
BENCHMARK(BM_AddTitlesPerKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalizationScope l10n(QStringList{u"en"_s});
    return runBenchmarks(argc, argv);
}
