#include "common/data/audio.h"
#include "common/data/audio_map_exception.h"
#include "fuzz_support.h"

// The saved player state: the current audio's map form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const Audio audio = Audio::fromJson(fuzzBytes(data, size));
        (void)Audio::fromJson(audio.toJson());
    } catch (const AudioMapException&) {
    }
    return 0;
}
