// From the host's window to the first page shown, the way the program starts (plugins
// registered, App's entry point posted, the registry set-up with the player state restored),
// with an empty database and with a 50,000-title library: the library loads after the first
// frame, so the two should match. Process start-up itself (loading Qt and libmpv) is the same
// for both and not part of the loop. Run on demand: build/bench/startup_bench
#include "app/tavelune.h"
#include "common/persistence/database.h"
#include "common/persistence/database_module.h"
#include "main_window.h"
#include "platform/async.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/service_registry.h"
#include "platform/standard_dirs.h"
#include "platform/state/state_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTracks = 50'000;

void fillLibrary() {
    Database db(DatabaseModule::standardConfig());
    awaitSync(db.transaction([](SqlConnection& c) {
        for (int a = 0; a < 500; ++a) c.insert(ArtistTableCompanion::insert(u"Artist %1"_s.arg(a)));
        QList<qint64> albums;
        for (int al = 0; al < 4000; ++al)
            albums << c.insert(
                AlbumTableCompanion::insert(u"Album %1"_s.arg(al), u"Artist %1"_s.arg(al % 500)));
        for (int i = 0; i < kTracks; ++i) {
            auto t = TrackTableCompanion::insert(u"Title %1"_s.arg(i),
                                                 u"/music/%1/%2.flac"_s.arg(i % 4000).arg(i));
            t.album = albums[i % 4000];
            t.artist = u"Artist %1"_s.arg(i % 500);
            t.durationMs = 200000.0 + i;
            c.insert(t);
        }
    }));
}

void removeDatabase() {
    const auto config = DatabaseModule::standardConfig();
    for (const QString& suffix : DatabaseModule::fileSuffixes())
        QFile::remove(config.supportDir + u"/"_s + config.fileName + suffix);
}

// One start: returns when the root view shows the application.
void startOnce() {
    auto* window = new MainWindow;
    window->start();
    Tavelune* root = nullptr;
    QElapsedTimer guard;
    guard.start();
    while (!root || root->phase() == Tavelune::Phase::pending) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!root) root = window->findChild<Tavelune*>();
        if (guard.elapsed() > 30000) throw std::runtime_error("no first page within 30 s");
    }
    if (root->phase() == Tavelune::Phase::failed) throw std::runtime_error("the set-up failed");
    // The first frame of the page.
    QCoreApplication::processEvents();
    delete window;
    ServiceRegistry::instance().reset();
    PlatformPlugins::instance().reset();
    QCoreApplication::processEvents();
}

void BM_FirstPage(benchmark::State& state, bool library) {
    removeDatabase();
    if (library) fillLibrary();
    for (auto _ : state) {
        if (!library) {
            state.PauseTiming();
            removeDatabase();
            state.ResumeTiming();
        }
        try {
            startOnce();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_FirstPage, emptyDatabase, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_FirstPage, library50000, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + u"/data"_s).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + u"/cache"_s).toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tavelune"_s);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
