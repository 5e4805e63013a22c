// The search page offscreen over a 50,000-title library: the time from starting a library
// search that matches every title to its answer shown (the titles list and the chip counts
// painted), and the time to publish a new search state while the page watches it (the
// results are shared, so this must not grow with the library).
//
//   build/release/bench/search_bench [--benchmark_filter=...]
#include "common/persistence/database.h"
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
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_tile_environment.h"
#include "support/run_benchmarks.h"
#include "support/synthetic_library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSearchBenchTitles = 50'000;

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
        for (int i = 0; i < kSearchBenchTitles; ++i) titles << Audio(SyntheticLibrary::title(i));
        awaitSync(LibraryImportDao(db).persistAudios(titles));
        auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(awaitSync(SettingsService::create(prefs, std::make_shared<InMemorySecureStore>())));
        registry.registerFactory<LibraryQueryDao>([db = db] { return std::make_shared<LibraryQueryDao>(db); });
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

void BM_LibrarySearchShown(benchmark::State& state) {
    SearchBenchWorld& world = searchBenchWorld();
    auto watch = world.scope.watch(searchManagerProvider);
    SearchManager& manager = watch.manager();
    manager.setAudioType(AudioType::local);
    SearchPage page;
    page.resize(1200, 800);
    page.show();
    int n = 0;
    for (auto _ : state) {
        // A new query each round ("Title" and "title" both match every title).
        manager.setSearchQuery(++n % 2 ? u"Title"_s : u"title"_s);
        auto searching = startFuture(manager.search());
        while (!searching.isCompleted()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        page.repaint();
    }
    const auto& result = manager.state().localSearchResult;
    state.counters["titles"] = result ? double(result->titles.size()) : 0;
    state.SetLabel(SearchTypeFilterBar::labels(manager.state(), AppLocalizations::of()).join(u' ').toStdString());
}
BENCHMARK(BM_LibrarySearchShown)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PublishState(benchmark::State& state) {
    SearchBenchWorld& world = searchBenchWorld();
    auto watch = world.scope.watch(searchManagerProvider);
    SearchManager& manager = watch.manager();
    SearchPage page;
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
