#pragma once

#include "podcasts/data/ordered_string_map.h"
#include "podcasts/data/ordered_string_set.h"

// The downloads left after the rows of missing files were dropped.
struct PodcastDownloadsCleanUp {
    OrderedStringMap newDownloadFilePaths{};
    OrderedStringSet newFeedsWithDownloads{};
};
