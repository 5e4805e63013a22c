/*
 * Gives arbitrary bytes to one of two answer readers: an odd first byte picks
 * readPodcastIndexAnswer, an even one readITunesAnswer. PodcastFailedException is an accepted
 * answer.
 */
#include "fuzz_support.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/service/podcast_directory_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray body = fuzzBytes(data + 1, size - 1);
    try {
        if (data[0] & 1)
            (void)PodcastDirectoryClient::readPodcastIndexAnswer(body);
        else
            (void)PodcastDirectoryClient::readITunesAnswer(body);
    } catch (const PodcastFailedException&) {
    }
    return 0;
}
