#include "fuzz_support.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/service/rss_feed_parser.h"

#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString url = QStringLiteral("https://feeds.example.org/feed.xml");
    std::optional<LoadedFeed> whole;
    try {
        whole = RssFeedParser::parse(bytes, url);
    } catch (const PodcastFailedException&) {
    }
    // Read in parts, a feed is what one pass reads, or is left to that pass.
    const std::optional<LoadedFeed> inParts = RssFeedParser::parseInParts(bytes, url, QUrl(), 3);
    if (inParts && inParts != whole) std::abort();
    return 0;
}
