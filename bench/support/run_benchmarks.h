#pragma once

#include <benchmark/benchmark.h>

// Runs the benchmarks named on the command line; the caller makes the application object its
// benchmarks need (core or widgets) first.
inline int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
