#pragma once

#include "podcasts/data/ordered_string_map.h"
#include "podcasts/data/ordered_string_set.h"

// The downloads as stored: episode URL to file path, and the feeds that have any.
struct PodcastDownloads {
    OrderedStringMap downloadFilePaths{};
    OrderedStringSet feedsWithDownloads{};
};
