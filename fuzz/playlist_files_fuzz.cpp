#include "custom_content/service/playlist_files.h"
#include "fuzz_support.h"

// M3U and PLS: the first byte picks the reader, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    const QString folder = QStringLiteral("/nonexistent/playlists");
    if (data[0] & 1)
        (void)PlaylistFiles::parsePls(bytes, folder);
    else
        (void)PlaylistFiles::parseM3u(bytes, folder);
    return 0;
}
