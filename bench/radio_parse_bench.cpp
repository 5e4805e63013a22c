// Reading the radio directory's largest answers on the UI thread: a 300-station search and the
// 5,000-tag list, shaped like real answers (every key a server sends, most of them unread).
// Run on demand: build/release/bench/radio_parse_bench
#include "common/data/audio.h"
#include "radio/service/radio_directory_connection.h"
#include "support/bench_size.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The values mix strings, integers, fractions, a boolean and nulls, so the parser meets each kind.
// Votes rise and clicks fall with the index: station 299 has 1,299 votes and 4,701 clicks.
QByteArray radioBenchStations(int count) {
    QJsonArray stations;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The index is padded to 12 digits for the last group of the two ids, so 42 becomes
        // 000000000042 and each station has its own ids of a constant length. The dot in the name
        // is not ASCII, so multi-byte UTF-8 is decoded too.
        stations.append(QJsonObject{
            {u"changeuuid"_s, u"0b3f2a4c-1d2e-4f50-8a9b-%1"_s.arg(i, 12, 10, QChar(u'0'))},
            {u"stationuuid"_s, u"96062a7b-0601-11e8-ae97-%1"_s.arg(i, 12, 10, QChar(u'0'))},
            {u"serveruuid"_s, QJsonValue()},
            {u"name"_s, u"Station number "_s + n + u" \u00b7 Rock & Pop"_s},
            {u"url"_s, u"http://stream.example.test/live/"_s + n + u".m3u"_s},
            {u"url_resolved"_s, u"http://stream.example.test/live/"_s + n + u".mp3"_s},
            {u"homepage"_s, u"https://station"_s + n + u".example.test/"_s},
            {u"favicon"_s, u"https://station"_s + n + u".example.test/favicon.png"_s},
            {u"tags"_s, u"rock,pop,80s,90s,classic rock,hits,news,talk"_s},
            {u"country"_s, u"The United Kingdom Of Great Britain And Northern Ireland"_s},
            {u"countrycode"_s, u"GB"_s},
            {u"iso_3166_2"_s, QJsonValue()},
            {u"state"_s, u"England"_s},
            {u"language"_s, u"english"_s},
            {u"languagecodes"_s, u"en"_s},
            {u"votes"_s, 1000 + i},
            {u"lastchangetime"_s, u"2026-11-02 10:11:12"_s},
            {u"lastchangetime_iso8601"_s, u"2026-11-02T10:11:12Z"_s},
            {u"codec"_s, u"MP3"_s},
            {u"bitrate"_s, 128},
            {u"hls"_s, 0},
            {u"lastcheckok"_s, 1},
            {u"lastchecktime"_s, u"2026-12-15 08:00:00"_s},
            {u"lastcheckoktime"_s, u"2026-12-15 08:00:00"_s},
            {u"lastlocalchecktime"_s, u"2026-12-15 07:59:00"_s},
            {u"clicktimestamp"_s, u"2026-12-16 20:00:00"_s},
            {u"clickcount"_s, 5000 - i},
            {u"clicktrend"_s, -3},
            {u"ssl_error"_s, 0},
            {u"geo_lat"_s, 51.5072},
            {u"geo_long"_s, -0.1276},
            {u"has_extended_info"_s, false},
        });
    }
    // Compact leaves out indentation and line breaks, so the parser's time goes to keys and values
    // rather than white space.
    return QJsonDocument(stations).toJson(QJsonDocument::Compact);
}

// Station counts run down to 1: with 5,000 tags the first has 5,000 and the last, number 4999, has
// 1.
QByteArray radioBenchTags(int count) {
    QJsonArray tags;
    for (int i = 0; i < count; ++i)
        tags.append(QJsonObject{{u"name"_s, u"tag number "_s + QString::number(i)},
                                {u"stationcount"_s, count - i}});
    return QJsonDocument(tags).toJson(QJsonDocument::Compact);
}

void BM_ParseStations(benchmark::State& state) {
    // Built once before the loop, so writing the JSON is not part of the parsing time.
    const QByteArray body = radioBenchStations(int(state.range(0)));
    for (auto _ : state) {
        // A static call on bytes in memory, so no connection object is needed. Destroying the
        // result at the end of each round is counted too.
        const auto stations = RadioDirectoryConnection::parseStations(body);
        benchmark::DoNotOptimize(stations.size());
    }
    // The size of one answer, the same however many rounds ran.
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(BM_ParseStations)->Arg(benchSize(300))->Unit(benchmark::kMillisecond);

// What a search hands to its page: the records turned into audios.
void BM_ParseStationsToAudios(benchmark::State& state) {
    const QByteArray body = radioBenchStations(int(state.range(0)));
    for (auto _ : state) {
        // A new list each round, grown without a reserve, within the measured time. Against
        // BM_ParseStations at the same count, the difference is about the cost of turning records
        // into audios.
        QList<Audio> audios;
        for (const auto& s : RadioDirectoryConnection::parseStations(body))
            audios.append(Audio::fromStation(s));
        benchmark::DoNotOptimize(audios.size());
    }
}
BENCHMARK(BM_ParseStationsToAudios)->Arg(benchSize(300))->Unit(benchmark::kMillisecond);

// A tag record has two keys against a station's 32, so this case weighs the number of objects more
// than the skipping of unread keys.
void BM_ParseTags(benchmark::State& state) {
    const QByteArray body = radioBenchTags(int(state.range(0)));
    for (auto _ : state) {
        const auto tags = RadioDirectoryConnection::parseTags(body);
        // Using the size keeps the compiler from dropping the parse as unused work.
        benchmark::DoNotOptimize(tags.size());
    }
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(BM_ParseTags)->Arg(benchSize(5000))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
