#pragma once

#include "common/data/audio_data.h"

// The benchmarks' made-up library: title `i` of ten an album, five albums an artist, 60 genres.
struct SyntheticLibrary {
    static AudioData title(int i);
};
