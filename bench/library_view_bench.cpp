// The library page offscreen over a 50,000-title library, against the empty library: the
// resident memory with the titles tab shown, and the UI thread's CPU time of one wheel step on
// the titles list and on the albums grid (every album with a cover, decoded as it comes into
// sight). A step's time covers the wheel event, the repaint, and everything the UI thread does
// until the next step (the rows' pages, album names and covers arriving, placeholders filled
// in): each step of 120 units brings rows and albums into sight for the first time, so their
// first appearance is in the figures; opening the tab and its first screen of covers is not.
// "max" is the slowest step of a round (the summary gives the median of the rounds and the
// slowest of all rounds).
//
// Each library is measured in a process of its own (the memory of one must not count for the
// other), the two alternating, median of the rounds:
//
//   build/release/bench/library_view_bench [--rounds 5] [--titles 50000] [--steps 40]
//   build/release/bench/library_view_bench --make <titles> --db <dir>    (the library)
//   build/release/bench/library_view_bench --child <titles> --db <dir>   (one measurement)
//
// TAVELUNE_BENCH_TRACE=1 makes a measurement print every step's time and the monotonic clock
// around the album steps (to cut a profile recorded with `perf record -k CLOCK_MONOTONIC`).
#include "common/persistence/database.h"
#include "common/service/image_cache.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "l10n/localization_scope.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "local_audio/service/local_cover_source.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/local_audio_library_page.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_tile_environment.h"
#include "support/synthetic_library.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

double residentMiB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1
               ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double maxOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

template <typename F>
bool waitFor(F done, int limitMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets the database thread and the decoders answer and the UI thread take their results;
// the loop sleeps while nothing arrives, so the thread's CPU time counts only real work.
void drain(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Covers as stored by the scan: JPEG of 500 px, a few dozen different ones.
QList<QByteArray> makeCovers(int count) {
    QList<QByteArray> covers;
    for (int i = 0; i < count; ++i) {
        QImage image(500, 500, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 500, 500);
        g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
        g.setColorAt(1, QColor::fromHsv((i * 91) % 360, 160, 60));
        p.fillRect(image.rect(), g);
        for (int k = 0; k < 40; ++k)
            p.fillRect((k * 53 + i * 7) % 460, (k * 97 + i * 13) % 460, 40, 40,
                       QColor::fromHsv((k * 29 + i) % 360, 180, 200));
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        covers << bytes;
    }
    return covers;
}

// `titles` titles, ten an album, five albums an artist; every album with a cover.
void fillLibrary(const std::shared_ptr<Database>& db, int titles) {
    LibraryImportDao dao(db);
    if (awaitSync(dao.getTrackCount()) >= titles) return;
    const QList<QByteArray> covers = makeCovers(24);
    QList<Audio> audios;
    audios.reserve(titles);
    for (int i = 0; i < titles; ++i) {
        const int album = i / 10, artist = album / 5;
        AudioData d = SyntheticLibrary::title(i);
        d.path = u"/music/Artist %1/Album %2/%3 Title %4.flac"_s.arg(artist)
                     .arg(album)
                     .arg(i % 10 + 1)
                     .arg(i);
        d.durationMs = 180000.0 + i;
        if (i % 10 == 0) {
            d.pictureData = covers[album % covers.size()];
            d.pictureMimeType = u"image/jpeg"_s;
        }
        audios.append(Audio(std::move(d)));
    }
    awaitSync(dao.persistAudios(std::move(audios)));
}

struct StepTimes {
    std::vector<double> cpuMs;    // UI thread CPU per step, until its rows and covers are in
    std::vector<double> eventMs;  // wall time of the wheel event and the repaint alone
};

// Wheel steps down the widget under `viewport` (one notch each, 120 units).
StepTimes wheelSteps(QWidget* viewport, int steps, int settleMs) {
    StepTimes t;
    const QPointF pos(viewport->width() / 2.0, viewport->height() / 2.0);
    for (int i = 0; i < steps; ++i) {
        // Whatever arrives late for the previous step (after its wait) still counts for it.
        const double late0 = threadCpuMs();
        drain(settleMs / 2);
        if (!t.cpuMs.empty()) t.cpuMs.back() += threadCpuMs() - late0;
        const double cpu0 = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        QWheelEvent wheel(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        viewport->window()->repaint();
        t.eventMs.push_back(double(wall.nsecsElapsed()) / 1e6);
        drain(settleMs);  // idle waiting costs no CPU; taking the results does
        t.cpuMs.push_back(threadCpuMs() - cpu0);
    }
    const double late0 = threadCpuMs();
    drain(settleMs);
    if (!t.cpuMs.empty()) t.cpuMs.back() += threadCpuMs() - late0;
    return t;
}

int makeLibrary(int titles, const QString& dbDir) {
    QDir().mkpath(dbDir);
    DatabaseConfig config;
    config.supportDir = dbDir;
    auto db = std::make_shared<Database>(config);
    if (titles > 0) fillLibrary(db, titles);
    return 0;
}

int runChild(int titles, const QString& dbDir, int steps) {
    DatabaseConfig config;
    config.supportDir = dbDir;
    auto db = std::make_shared<Database>(config);
    QTemporaryDir prefsDir;
    auto store = awaitSync(PreferencesStore::load(prefsDir.filePath(u"preferences.json"_s)));
    auto settings =
        awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
    auto library =
        std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db), settings);
    auto& registry = ServiceRegistry::instance();
    registry.registerInstance(settings);
    registry.registerInstance(library);
    registry.registerInstance(std::make_shared<LibraryQueryDao>(db));
    registry.registerInstance(std::make_shared<LibraryCollectionsDao>(db));
    auto coverService = std::make_shared<LocalCoverService>(std::make_shared<LibraryCoverDao>(db),
                                                            prefsDir.filePath(u"images"_s));
    registry.registerInstance(coverService);
    auto covers = std::make_shared<LocalCoverSource>(coverService);
    registry.registerInstance<CoverSource>(covers);
    ImageCache::Options images;
    images.diskFolder = prefsDir.filePath(u"image-cache"_s);
    registry.registerInstance(std::make_shared<ImageCache>(images, covers));
    auto scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
    StateScope::setRoot(scope.get());
    auto tiles = std::make_shared<BenchTileEnvironment>();
    registry.registerInstance<TileListEnvironment>(tiles);
    drain(200);
    const double rssStart = residentMiB();

    QWidget window;
    window.resize(1200, 800);
    auto* page = new LocalAudioLibraryPage(*scope, &window);
    page->resize(window.size());
    window.show();
    QElapsedTimer shown;
    shown.start();
    SliverLocalAudioTileList* list = nullptr;
    const bool ready = waitFor([&] {
        if (titles == 0) return page->showsEmptyLibrary();
        list = qobject_cast<SliverLocalAudioTileList*>(page->tabView());
        // The first row's text is in (at once for a list of records, with its page when paged).
        return list && list->model()->rowCount() > 0 &&
               !list->model()->data(list->model()->index(0, 0)).toString().isEmpty();
    });
    if (!ready) {
        std::fprintf(stderr, "the titles tab did not show\n");
        return 1;
    }
    const double firstRowsMs = double(shown.elapsed());
    drain(500);
    const double rssTitles = residentMiB();

    StepTimes titleSteps, albumSteps;
    if (list) {
        titleSteps = wheelSteps(list->viewport(), steps, 30);
        awaitSync(StateScope::root().read(settingsIntManagerProvider(u"localAudioIndex"_s)).set(2));
        AlbumGrid* albums = nullptr;
        waitFor([&] {
            albums = qobject_cast<AlbumGrid*>(page->tabView());
            if (!albums && page->tabView()) albums = page->tabView()->findChild<AlbumGrid*>();
            return albums && albums->model() && albums->model()->rowCount() > 0;
        });
        drain(1500);  // the first covers in sight
        const bool trace = qEnvironmentVariableIsSet("TAVELUNE_BENCH_TRACE");
        timespec mark{};
        clock_gettime(CLOCK_MONOTONIC, &mark);
        if (trace)
            std::fprintf(stderr, "albums steps from %ld.%09ld\n", long(mark.tv_sec), mark.tv_nsec);
        if (albums) albumSteps = wheelSteps(albums->viewport(), steps, 60);
        clock_gettime(CLOCK_MONOTONIC, &mark);
        if (trace)
            std::fprintf(stderr, "albums steps to %ld.%09ld\n", long(mark.tv_sec), mark.tv_nsec);
    }
    const double rssEnd = residentMiB();
    if (qEnvironmentVariableIsSet("TAVELUNE_BENCH_TRACE")) {
        for (std::size_t i = 0; i < titleSteps.cpuMs.size(); ++i)
            std::fprintf(stderr, "titles step %zu: %.3f ms\n", i, titleSteps.cpuMs[i]);
        for (std::size_t i = 0; i < albumSteps.cpuMs.size(); ++i)
            std::fprintf(stderr, "albums step %zu: %.3f ms\n", i, albumSteps.cpuMs[i]);
    }
    std::printf(
        "RESULT titles=%d rss_start=%.1f rss_titles_tab=%.1f rss_end=%.1f first_rows_ms=%.0f "
        "titles_step_cpu_ms=%.3f titles_step_cpu_max=%.3f titles_step_event_ms=%.3f "
        "albums_step_cpu_ms=%.3f albums_step_cpu_max=%.3f albums_step_event_ms=%.3f\n",
        titles, rssStart, rssTitles, rssEnd, firstRowsMs, median(titleSteps.cpuMs),
        maxOf(titleSteps.cpuMs), median(titleSteps.eventMs), median(albumSteps.cpuMs),
        maxOf(albumSteps.cpuMs), median(albumSteps.eventMs));
    std::fflush(stdout);

    window.hide();
    delete page;
    drain(200);
    awaitSync(db->run([](SqlConnection&) { return 0; }));
    StateScope::setRoot(nullptr);
    scope.reset();
    registry.reset();
    return 0;
}

std::map<QString, double> parseResult(const QByteArray& out) {
    std::map<QString, double> values;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith("RESULT ")) continue;
        for (const QByteArray& field : line.mid(7).split(' ')) {
            const int eq = field.indexOf('=');
            if (eq > 0) values[QString::fromUtf8(field.left(eq))] = field.mid(eq + 1).toDouble();
        }
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalizationScope l10n(QStringList{u"en"_s});
    const QStringList args = app.arguments();
    auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const int steps = option(u"--steps"_s, u"40"_s).toInt();
    if (args.contains(u"--make"_s))
        return makeLibrary(option(u"--make"_s, u"0"_s).toInt(), option(u"--db"_s, {}));
    if (args.contains(u"--child"_s))
        return runChild(option(u"--child"_s, u"0"_s).toInt(), option(u"--db"_s, {}), steps);

    const int rounds = option(u"--rounds"_s, u"5"_s).toInt();
    const int titles = option(u"--titles"_s, u"50000"_s).toInt();
    QTemporaryDir dir;
    std::map<int, std::map<QString, std::vector<double>>> results;
    // The libraries are made first, each by a process of its own.
    for (int n : {0, titles}) {
        QProcess maker;
        maker.setProcessChannelMode(QProcess::ForwardedChannels);
        maker.start(app.applicationFilePath(),
                    {u"--make"_s, QString::number(n), u"--db"_s, dir.filePath(u"lib%1"_s.arg(n))});
        if (!maker.waitForFinished(600000) || maker.exitCode() != 0) return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        // Alternating, the order swapped each round.
        const QList<int> order = round % 2 ? QList<int>{titles, 0} : QList<int>{0, titles};
        for (int n : order) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(app.applicationFilePath(),
                        {u"--child"_s, QString::number(n), u"--db"_s,
                         dir.filePath(u"lib%1"_s.arg(n)), u"--steps"_s, QString::number(steps)});
            if (!child.waitForFinished(600000) || child.exitCode() != 0) {
                std::fprintf(stderr, "the measurement of %d titles failed\n", n);
                return 1;
            }
            for (const auto& [key, value] : parseResult(child.readAllStandardOutput()))
                results[n][key].push_back(value);
        }
    }
    std::printf("median of %d rounds, %d wheel steps each\n", rounds, steps);
    for (const auto& [n, values] : results) {
        std::printf("%6d titles:", n);
        for (const auto& [key, v] : values)
            if (key != u"titles"_s) std::printf(" %s=%.2f", qPrintable(key), median(v));
        std::printf("\n");
    }
    for (const auto& [n, values] : results) {
        for (const auto& [key, v] : values)
            if (key.endsWith(u"_max"_s))
                std::printf("%6d titles: %s slowest of all rounds %.2f\n", n, qPrintable(key),
                            maxOf(v));
    }
    const double empty = median(results[0][u"rss_titles_tab"_s]);
    const double full = median(results[titles][u"rss_titles_tab"_s]);
    std::printf(
        "titles tab resident memory: %.1f MiB with %d titles, %.1f MiB empty: %.1f MiB above\n",
        full, titles, empty, full - empty);
    return 0;
}
