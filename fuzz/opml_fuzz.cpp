#include "custom_content/data/custom_content_exception.h"
#include "custom_content/service/opml.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // Any encoding the file declares or marks, then the feeds at any depth.
        (void)Opml::feedUrls(Opml::read(fuzzBytes(data, size)));
    } catch (const CustomContentException&) {
    }
    return 0;
}
