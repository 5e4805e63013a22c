// The search page as the program builds it (the application's style, font and style sheet
// applied), offscreen, over a 50,000-title library: the time from the search field's
// debounce ending (SearchPageInput::onTextChanged, what its timer calls) to the answer on
// screen, the chips showing the right counts and the first rows of the titles painted. Each
// round clears the field first (untimed), as a user types a letter, clears it and types it
// again. Queries: "e" (45,000 titles, most of the library, like a first letter) and the
// non-ASCII "ÜBERSCHRIFT" (5,000, its capitals folded). The yardstick of the same run,
// BM_LibraryQueryOnly, is the library's query alone on the database thread, for the same
// texts. Also the time to publish a new search state while the page watches it (the results
// are shared, so this must not grow with the library).
//
//   build/release/bench/search_bench [--benchmark_filter=...]
#include "common/persistence/database.h"
#include "common/view/cards/common_control_panel.h"
#include "common/view/theme/theme_controller.h"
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
#include "search/view/search_page_input.h"
#include "search/view/search_type_filter_bar.h"
#include "search/view/sliver_local_search_result.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_size.h"
#include "support/bench_tile_environment.h"
#include "support/run_benchmarks.h"
#include "support/synthetic_library.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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
    std::shared_ptr<ThemeController> theme = std::make_shared<ThemeController>();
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
        // The look the application gives every widget: its style, font and style sheet.
        registry.registerInstance(theme);
        theme->install(qApp);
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

const QStringList searchBenchQueries{u"e"_s, u"ÜBERSCHRIFT"_s};

// The first chip's text, "Titles (N)" once counted.
QString firstChipText(SearchPage& page) {
    SearchTypeFilterBar* bar = page.searchTypeFilterBar();
    if (!bar || !bar->panel() || bar->panel()->chips().isEmpty()) return {};
    auto* label = bar->panel()->chips().first()->findChild<QLabel*>();
    return label ? label->text() : QString();
}

// Runs the event loop (painting what it asks to paint) until `done`.
template <typename Done>
void searchBenchRunUntil(Done done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// state.range(0): the index of the query in searchBenchQueries.
void BM_KeystrokeAnswerShown(benchmark::State& state) {
    SearchBenchWorld& world = searchBenchWorld();
    const QString query = searchBenchQueries.at(state.range(0));
    const qsizetype expected = awaitSync(LibraryQueryDao(world.db).search(query)).titleIds.size();
    const QString counted = u"Titles ("_s + QString::number(expected) + u')';
    auto watch = world.scope.watch(searchManagerProvider);
    SearchManager& manager = watch.manager();
    manager.setAudioType(AudioType::local);
    SearchPage page(world.scope);
    page.resize(1200, 800);
    page.show();
    for (auto _ : state) {
        // Cleared, and whatever that asks for has answered.
        SearchPageInput::onTextChanged(world.scope, QString());
        searchBenchRunUntil([&] { return !manager.state().isLoading; });
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        SearchPageInput::onTextChanged(world.scope, query);
        // The right counts, and the first row read (a paged list reads the rows in sight as it
        // paints them, so a read first row has been painted once as a placeholder).
        searchBenchRunUntil([&] {
            if (firstChipText(page) != counted) return false;
            SliverLocalAudioTileList* list = shownTitles(page);
            return list && list->titleCount() > 0 && !list->tileAt(0).placeholder;
        });
        // The frame with the rows, as the event loop would paint it next.
        page.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["titles"] = double(expected);
    state.SetLabel(SearchTypeFilterBar::labels(manager.state(), AppLocalizations::of())
                       .join(u' ')
                       .toStdString());
}
BENCHMARK(BM_KeystrokeAnswerShown)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The yardstick: the library's query alone, awaited from the UI thread.
void BM_LibraryQueryOnly(benchmark::State& state) {
    SearchBenchWorld& world = searchBenchWorld();
    const QString query = searchBenchQueries.at(state.range(0));
    LibraryQueryDao dao(world.db);
    qsizetype found = 0;
    for (auto _ : state) found = awaitSync(dao.search(query)).titleIds.size();
    state.counters["titles"] = double(found);
}
BENCHMARK(BM_LibraryQueryOnly)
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
