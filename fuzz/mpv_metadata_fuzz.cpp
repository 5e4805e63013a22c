#include "fuzz_support.h"
#include "player/data/mpv_meta_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<MpvMetaData> metadata =
        MpvMetaData::fromJson(QString::fromUtf8(fuzzBytes(data, size)));
    // What is written (the stream-title history) must read back.
    if (metadata && !MpvMetaData::fromJson(metadata->toJson())) std::abort();
    return 0;
}
