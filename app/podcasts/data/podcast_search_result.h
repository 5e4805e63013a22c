/*
 * Pairs a success flag with found podcasts; the default is unsuccessful.
 */
#pragma once

#include "podcasts/data/podcast_item.h"

#include <QList>

struct PodcastSearchResult {
    bool successful = false;
    QList<PodcastItem> items{};
};
