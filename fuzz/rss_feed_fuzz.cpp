#include "fuzz_support.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/service/rss_feed_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)RssFeedParser::parse(fuzzBytes(data, size),
                                   QStringLiteral("https://feeds.example.org/feed.xml"));
    } catch (const PodcastFailedException&) {
    }
    return 0;
}
