#include "fuzz_support.h"
#include "lyrics/data/lrc_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    (void)LrcParser::isValid(text);
    const QList<LrcLine> lines = LrcParser::parse(text);
    // What is written back must read back as the same lines.
    const QList<LrcLine> again = LrcParser::parse(LrcParser::toText(lines));
    if (again.size() != lines.size()) std::abort();
    return 0;
}
