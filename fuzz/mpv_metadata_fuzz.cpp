#include "fuzz_support.h"
#include "player/data/mpv_meta_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<MpvMetaData> metadata =
        MpvMetaData::fromJson(QString::fromUtf8(fuzzBytes(data, size)));
    if (metadata) {
        const std::optional<MpvMetaData> again = MpvMetaData::fromJson(metadata->toJson());
        if (!again || !(*again == *metadata)) std::abort();
    }
    return 0;
}
