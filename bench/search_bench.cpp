// The search page offscreen over a 50,000-title library: the time from a library search
// started (what the search field's debounce starts) to its answer shown: the chips with their
// counts and the first rows of the titles list painted (a list that reads its rows a page at a
// time has fetched and painted them). For a search matching most titles ("title": 45,000) and
// for a non-ASCII one ("ÜBERSCHRIFT": 5,000, its capitals folded); the counters give the
// result's sizes. Also the time to publish a new search state while the page watches it (the
// results are shared, so this must not grow with the library).
//
//   build/release/bench/search_bench [--benchmark_filter=...]
#include "common/persistence/database.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/search_page.h"
#include "search/view/search_type_filter_bar.h"
#include "search/view/sliver_local_search_result.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_size.h"
#include "support/bench_tile_environment.h"
#include "support/run_benchmarks.h"
#include "support/synthetic_library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const int kSearchBenchTitles = benchSize(50'000);

// A library of 50,000 titles in a temporary folder, the settings and the root scope.
struct SearchBenchWorld {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::shared_ptr<BenchTileEnvironment> environment = std::make_shared<BenchTileEnvironment>();
    StateScope scope{std::vector<StateObserver*>{}};

    SearchBenchWorld() {
        DatabaseConfig config;
        config.supportDir = dir.path();
        db = std::make_shared<Database>(config);
        QList<Audio> titles;
        titles.reserve(kSearchBenchTitles);
        for (int i = 0; i < kSearchBenchTitles; ++i) {
            AudioData d = SyntheticLibrary::title(i);
            // One title in ten with a non-ASCII name, for the search's case folding.
            if (i % 10 == 0) d.title = u"Überschrift %1 of album %2"_s.arg(i % 10 + 1).arg(i / 10);
            titles << Audio(std::move(d));
        }
        awaitSync(LibraryImportDao(db).persistAudios(titles));
        auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(
            awaitSync(SettingsService::create(prefs, std::make_shared<InMemorySecureStore>())));
        registry.registerFactory<LibraryQueryDao>(
            [db = db] { return std::make_shared<LibraryQueryDao>(db); });
        registry.registerInstance<TileListEnvironment>(environment);
        StateScope::setRoot(&scope);
    }
    ~SearchBenchWorld() { StateScope::setRoot(nullptr); }
};

// Made at the first benchmark, dropped before the application object goes.
std::unique_ptr<SearchBenchWorld> searchBenchWorldInstance;

SearchBenchWorld& searchBenchWorld() {
    if (!searchBenchWorldInstance) searchBenchWorldInstance = std::make_unique<SearchBenchWorld>();
    return *searchBenchWorldInstance;
}

// The titles list the page shows, if any.
SliverLocalAudioTileList* shownTitles(SearchPage& page) {
    SliverLocalSearchResult* results = page.localResults();
    return results ? qobject_cast<SliverLocalAudioTileList*>(results->content()) : nullptr;
}

// state.range(0): 0 the search matching most titles, 1 the non-ASCII one.
void BM_LibrarySearchShown(benchmark::State& state) {
    SearchBenchWorld& world = searchBenchWorld();
    auto watch = world.scope.watch(searchManagerProvider);
    SearchManager& manager = watch.manager();
    manager.setAudioType(AudioType::local);
    SearchPage page(world.scope);
    page.resize(1200, 800);
    page.show();
    // Each round a new query that finds the same titles (the case differs).
    const QStringList queries = state.range(0) == 0
                                    ? QStringList{u"Title"_s, u"title"_s}
                                    : QStringList{u"ÜBERSCHRIFT"_s, u"überschrift"_s};
    int n = 0;
    for (auto _ : state) {
        manager.setSearchQuery(queries[++n % 2]);
        auto searching = startFuture(manager.search());
        while (!searching.isCompleted()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        page.repaint();
        // A paged list asks for the rows in sight as it paints them: wait for them, paint again.
        while (SliverLocalAudioTileList* list = shownTitles(page)) {
            if (list->titleCount() == 0 || !list->tileAt(0).placeholder) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        page.repaint();
    }
    SliverLocalAudioTileList* list = shownTitles(page);
    state.counters["titles"] = list ? double(list->titleCount()) : 0;
    state.SetLabel(SearchTypeFilterBar::labels(manager.state(), AppLocalizations::of())
                       .join(u' ')
                       .toStdString());
}
BENCHMARK(BM_LibrarySearchShown)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PublishState(benchmark::State& state) {
    SearchBenchWorld& world = searchBenchWorld();
    auto watch = world.scope.watch(searchManagerProvider);
    SearchManager& manager = watch.manager();
    SearchPage page(world.scope);
    page.show();
    // The library result of the search before stays in the state.
    for (auto _ : state) {
        manager.incrementRadioLimit(1);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PublishState)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalizationScope l10n(QStringList{u"en"_s});
    const int result = runBenchmarks(argc, argv);
    searchBenchWorldInstance.reset();
    ServiceRegistry::instance().reset();
    return result;
}
