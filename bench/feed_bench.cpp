// A podcast feed of 5,000 episodes: parsed alone, then loaded from loopback, parsed on a worker
// and stored, then read back from the store. Next to each figure, the longest time the calling
// (UI) thread's event loop went without running, which stays small when the work is off it.
#include "common/persistence/database.h"
#include "platform/async.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "podcasts/service/rss_feed_parser.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_size.h"
#include "support/loopback_body_server.h"
#include "support/run_benchmarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const int kEpisodes = benchSize(5000);

// The item number goes into the title, the notes, the link and the enclosure address, so no two
// episodes are alike. The escaped ampersand and the CDATA block make the parser handle both kinds
// of text.
QByteArray makeFeed() {
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel>
  <title>Long Running Show</title>
  <description>A show with a long back catalogue.</description>
  <itunes:author>The Hosts</itunes:author>
  <itunes:image href="https://img.test/show.png"/>
)";
    for (int i = 0; i < kEpisodes; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "  <item>\n    <title>Episode " + n +
               ": a talk about things &amp; more</title>\n"
               "    <description><![CDATA[<p>Notes for episode " +
               n + " with <a href=\"https://example.test/" + n +
               "\">a link</a> and a few sentences that make a realistic description.</p>]]>"
               "</description>\n"
               "    <enclosure url=\"https://media.test/episodes/" +
               n +
               ".mp3\" type=\"audio/mpeg\" length=\"48000000\"/>\n"
               "    <pubDate>Tue, 05 Mar 2024 09:05:00 GMT</pubDate>\n"
               "    <itunes:duration>1:02:03</itunes:duration>\n  </item>\n";
    }
    return xml + "</channel>\n</rss>\n";
}

// The text is built on the first call and kept until the process ends, so the server's callback
// and the parser can read the same bytes without another build.
const QByteArray& feed() {
    static const QByteArray bytes = makeFeed();
    return bytes;
}

// The longest wait between two turns of this thread's event loop while it is alive.
class StallWatch {
public:
    // The timer asks for a tick every millisecond, so on a free event loop the gaps stay near
    // that.
    StallWatch() {
        timer_.setInterval(1);
        // A blocked thread gets no ticks, so a stall is recorded by the first tick after it.
        // Restarting the clock returns the time since the last tick: ticks at 1, 2 and 40 ms leave
        // 38 as the longest gap.
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        clock_.start();
        timer_.start();
    }
    qint64 longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// A complete podcast store in a temporary folder. Members are destroyed in reverse order, so the
// service lets go first, then the database, and the folder is removed last. Keep the folder
// declared first.
struct FeedStore {
    QTemporaryDir dir;
    std::shared_ptr<Database> database;
    std::shared_ptr<PodcastService> service;

    FeedStore() {
        DatabaseConfig config;
        config.supportDir = dir.path();
        database = std::make_shared<Database>(config);
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        auto settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        service = std::make_shared<PodcastService>(std::make_shared<PodcastDao>(database), settings,
                                                   std::make_shared<QNetworkAccessManager>());
    }
};

// The callback cuts the requested range out of the shared feed. A range that runs past the end
// comes back shorter, so the last piece needs no special case.
LoopbackBodyServer feedServer() {
    return LoopbackBodyServer(
        "application/rss+xml", feed().size(),
        [](qint64 offset, qint64 maxBytes) { return feed().mid(offset, maxBytes); });
}

void BM_ParseFeed(benchmark::State& state) {
    for (auto _ : state) {
        const LoadedFeed parsed = RssFeedParser::parse(feed(), u"https://feed.test/show.xml"_s);
        // Keeps the compiler from dropping a parse whose result is not used otherwise.
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * feed().size());
}
BENCHMARK(BM_ParseFeed)->Unit(benchmark::kMillisecond);

void BM_LoadAndStoreFeed(benchmark::State& state) {
    auto server = feedServer();
    qint64 stall = 0;
    qsizetype episodes = 0;
    for (auto _ : state) {
        // Opening the database and the settings is setup and stays out of the measured time.
        state.PauseTiming();
        auto store = std::make_unique<FeedStore>();  // fresh: every round inserts every episode
        state.ResumeTiming();
        // The watch starts after the setup, so the blocking work of opening the store does not
        // count as a stall.
        StallWatch watch;
        // The false flag takes the feed from the server; the read-back benchmark passes true to
        // get the stored episodes.
        episodes =
            awaitSync(store->service->findEpisodes(server.url(u"/show.xml"_s), false)).size();
        // The worst gap of all rounds is kept, since an average would hide a single freeze.
        stall = std::max(stall, watch.longestMs());
        state.PauseTiming();
        // Closing the database and deleting its folder are left out of the timing too.
        store.reset();
        state.ResumeTiming();
    }
    if (episodes != kEpisodes) state.SkipWithError("not every episode was loaded");
    state.counters["longest_ui_stall_ms"] = double(stall);
}
BENCHMARK(BM_LoadAndStoreFeed)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadBackStoredFeed(benchmark::State& state) {
    auto server = feedServer();
    FeedStore store;
    const QString url = server.url(u"/show.xml"_s);
    // Fills the store once, outside the timed loop, so that the rounds below have episodes to read
    // back.
    awaitSync(store.service->findEpisodes(url, false));
    qint64 stall = 0;
    qsizetype episodes = 0;
    for (auto _ : state) {
        StallWatch watch;
        episodes = awaitSync(store.service->findEpisodes(url, true)).size();
        stall = std::max(stall, watch.longestMs());
    }
    // The count comes from the last round and is checked after the loop, outside the timing.
    if (episodes != kEpisodes) state.SkipWithError("not every episode was read back");
    state.counters["longest_ui_stall_ms"] = double(stall);
}
BENCHMARK(BM_ReadBackStoredFeed)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // The timers, the network access and the waits on asynchronous results need an application
    // object, so it is made before the benchmarks run.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
