#pragma once

#include <QtGlobal>

// A smoke run (TAVELUNE_BENCH_SMOKE=1, scripts/bench-smoke) runs every benchmark once on a
// tenth of its input: it shows that each still builds and runs, not how fast.
inline bool benchSmokeRun() {
    static const bool smoke = qEnvironmentVariableIntValue("TAVELUNE_BENCH_SMOKE") != 0;
    return smoke;
}

// The size a benchmark measures at, a tenth of it in a smoke run.
inline int benchSize(int full) {
    return benchSmokeRun() ? qMax(1, full / 10) : full;
}
